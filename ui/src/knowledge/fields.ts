// The three tabs of the detail dialog and the fields each shows, by kind and language.
import { asList, asText } from "./values";
import type { AcupointEntry, FormulaEntry, HerbEntry, KnowledgeEntry, KnowledgeKind } from "./types";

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

function text(label: string, value: unknown): DetailField[] {
  const t = asText(value);
  return t !== "" ? [{ kind: "text", label, text: t }] : [];
}

function chips(label: string, value: unknown): DetailField[] {
  const list = asList(value);
  return list.length > 0 ? [{ kind: "chips", label, chips: list }] : [];
}

function herbTabs(e: HerbEntry): DetailField[][] {
  return [
    [
      ...text("detail.properties", e.properties),
      ...text("detail.meridians", e.meridians),
      ...text("detail.functions", e.functions),
      ...text("detail.symptomCorrespondence", e.symptom_correspondence),
      ...text("detail.sourceRegion", e.source_region),
      ...text("detail.sourceBook", e.source_book),
    ],
    [
      ...text("detail.dosage", e.dosage_range),
      ...text("detail.compatibility", e.compatibility),
      ...text("detail.processing", e.processing),
    ],
    [...text("detail.contraindications", e.contraindications), ...text("detail.authentication", e.authentication)],
  ];
}

function formulaTabs(e: FormulaEntry): DetailField[][] {
  const composition = Array.isArray(e.composition)
    ? e.composition
        .filter((c): c is Record<string, unknown> => c !== null && typeof c === "object")
        .map((c) => `${asText(c.herb)} ${asText(c.dosage)}`)
    : [];
  const modifications =
    e.modifications !== null && typeof e.modifications === "object" && !Array.isArray(e.modifications)
      ? Object.entries(e.modifications as Record<string, unknown>).map(([k, v]) => [k, asText(v)] as [string, string])
      : [];
  return [
    [
      ...text("detail.source", e.source),
      ...chips("detail.actions", e.actions),
      ...(composition.length > 0 ? [{ kind: "chips", label: "detail.composition", chips: composition } as DetailField] : []),
    ],
    [
      ...text("detail.pattern", e.pattern),
      ...chips("detail.symptoms", e.symptoms),
      ...text("detail.indications", e.indications),
      ...(modifications.length > 0 ? [{ kind: "lines", label: "detail.modifications", lines: modifications } as DetailField] : []),
      ...chips("detail.relatedFormulas", e.related_formulas),
    ],
    [
      ...text("detail.dosageForm", e.dosage_form),
      ...text("detail.preparation", e.preparation),
      ...text("detail.contraindications", e.contraindications),
      ...text("detail.sourceBook", e.source_book),
    ],
  ];
}

function acupointTabs(e: AcupointEntry, english: boolean): DetailField[][] {
  // In English a field with an English twin shows the twin whenever the twin is there at all (even empty).
  const twin = (cn: unknown, en: unknown) => (english && en !== undefined && en !== null ? en : cn);
  const actions = english && asList(e.actions_en).length > 0 ? e.actions_en : e.actions;
  return [
    [
      ...text("detail.code", e.code),
      ...text("detail.meridians", twin(e.meridian, e.meridian_en)),
      ...text("detail.category", twin(e.category, e.category_en)),
      ...text("detail.location", twin(e.location_desc, e.location_desc_en)),
      ...text("detail.anatomy", twin(e.anatomy, e.anatomy_en)),
      ...chips("detail.actions", actions),
      ...text("detail.indications", twin(e.indications, e.indications_en)),
    ],
    [
      ...text("detail.needlingMethod", twin(e.needling_method, e.needling_method_en)),
      ...text("detail.needlingDepth", e.needling_depth),
      ...text("detail.moxibustion", e.moxibustion),
      ...chips("detail.combinations", e.combinations),
    ],
    [
      ...text("detail.contraindications", twin(e.contraindications, e.contraindications_en)),
      ...text("detail.sourceBook", e.source_book),
    ],
  ];
}

export function detailTabs(kind: KnowledgeKind, entry: KnowledgeEntry, locale: string): DetailTab[] {
  const fields =
    kind === "herb"
      ? herbTabs(entry as HerbEntry)
      : kind === "formula"
        ? formulaTabs(entry as FormulaEntry)
        : acupointTabs(entry as AcupointEntry, locale === "en");
  return TAB_LABELS[kind].map((label, i) => ({ label, fields: fields[i] ?? [] }));
}
