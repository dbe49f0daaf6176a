// The three tabs of the detail dialog and the fields each shows, by kind and language.
import { pickField } from "../lib/twins";
import { asList, asText, compositionTags } from "./values";
import type { KnowledgeEntry, KnowledgeKind } from "./types";

export type DetailField =
  | { kind: "text"; label: string; text: string }
  | { kind: "chips"; label: string; chips: string[] }
  | { kind: "lines"; label: string; lines: [string, string][] };

export interface DetailTab {
  label: string;
  fields: DetailField[];
}

const TAB_LABELS: Record<KnowledgeKind, [string, string, string]> = {
  herb: ["detail.tabOverview", "detail.tabUsage", "detail.tabSafety"],
  formula: ["detail.tabOverview", "detail.tabClinical", "detail.tabUsage"],
  acupoint: ["detail.tabOverview", "detail.tabNeedling", "detail.tabSafety"],
};

export function tabLabels(kind: KnowledgeKind): [string, string, string] {
  return TAB_LABELS[kind];
}

/** A field's value in the dialog's language. */
type Pick = (key: string) => unknown;

function text(label: string, value: unknown): DetailField[] {
  const t = asText(value);
  return t !== "" ? [{ kind: "text", label, text: t }] : [];
}

function chips(label: string, value: unknown): DetailField[] {
  const list = asList(value);
  return list.length > 0 ? [{ kind: "chips", label, chips: list }] : [];
}

function herbTabs(f: Pick): DetailField[][] {
  return [
    [
      ...text("detail.properties", f("properties")),
      ...text("detail.meridians", f("meridians")),
      ...text("detail.functions", f("functions")),
      ...text("detail.symptomCorrespondence", f("symptom_correspondence")),
      ...text("detail.sourceRegion", f("source_region")),
      ...text("detail.sourceBook", f("source_book")),
    ],
    [
      ...text("detail.dosage", f("dosage_range")),
      ...text("detail.compatibility", f("compatibility")),
      ...text("detail.processing", f("processing")),
    ],
    [
      ...text("detail.contraindications", f("contraindications")),
      ...text("detail.authentication", f("authentication")),
    ],
  ];
}

function formulaTabs(f: Pick, locale: string): DetailField[][] {
  // Only object elements count here: a composition of plain texts is the list pages' loose shape.
  const composition = Array.isArray(f("composition"))
    ? compositionTags(
        (f("composition") as unknown[]).filter((c) => c !== null && typeof c === "object"),
        locale,
      )
    : [];
  const mods = f("modifications");
  const modifications =
    mods !== null && typeof mods === "object" && !Array.isArray(mods)
      ? Object.entries(mods as Record<string, unknown>).map(([k, v]) => [k, asText(v)] as [string, string])
      : [];
  return [
    [
      ...text("detail.source", f("source")),
      ...chips("detail.actions", f("actions")),
      ...(composition.length > 0
        ? [{ kind: "chips", label: "detail.composition", chips: composition } as DetailField]
        : []),
    ],
    [
      ...text("detail.pattern", f("pattern")),
      ...chips("detail.symptoms", f("symptoms")),
      ...text("detail.indications", f("indications")),
      ...(modifications.length > 0
        ? [{ kind: "lines", label: "detail.modifications", lines: modifications } as DetailField]
        : []),
      ...chips("detail.relatedFormulas", f("related_formulas")),
    ],
    [
      ...text("detail.dosageForm", f("dosage_form")),
      ...text("detail.preparation", f("preparation")),
      ...text("detail.contraindications", f("contraindications")),
      ...text("detail.sourceBook", f("source_book")),
    ],
  ];
}

function acupointTabs(f: Pick, entry: KnowledgeEntry, locale: string): DetailField[][] {
  // The point's long-standing twins show whenever they are there at all, so an empty one hides its field.
  const twin = (key: string) => pickField(entry, key, locale, "present");
  return [
    [
      ...text("detail.code", f("code")),
      ...text("detail.meridians", twin("meridian")),
      ...text("detail.category", twin("category")),
      ...text("detail.location", twin("location_desc")),
      ...text("detail.anatomy", twin("anatomy")),
      ...chips("detail.actions", f("actions")),
      ...text("detail.indications", twin("indications")),
    ],
    [
      ...text("detail.needlingMethod", twin("needling_method")),
      ...text("detail.needlingDepth", f("needling_depth")),
      ...text("detail.moxibustion", f("moxibustion")),
      ...chips("detail.combinations", f("combinations")),
    ],
    [
      ...text("detail.contraindications", twin("contraindications")),
      ...text("detail.sourceBook", f("source_book")),
    ],
  ];
}

export function detailTabs(kind: KnowledgeKind, entry: KnowledgeEntry, locale: string): DetailTab[] {
  const f: Pick = (key) => pickField(entry, key, locale);
  const fields =
    kind === "herb"
      ? herbTabs(f)
      : kind === "formula"
        ? formulaTabs(f, locale)
        : acupointTabs(f, entry, locale);
  return TAB_LABELS[kind].map((label, i) => ({ label, fields: fields[i] ?? [] }));
}
