// The tongue and pulse findings a visit stores as JSON objects of Chinese terms. Every screen and document
// shows them through the consultation's own term tables: the term as stored in Chinese, its English twin
// in English. A term this program does not name is shown as it was stored.
import {
  lookup,
  PULSE_QUALITIES,
  TONGUE_COATINGS,
  TONGUE_COLORS,
  TONGUE_MOISTURES,
  TONGUE_SHAPES,
  type Locale,
} from "../i18n";
import { isObject, readJson } from "../lib/json";

export type TermGroup = "color" | "coating" | "shape" | "moisture" | "quality";

const TERMS: Record<TermGroup, ReadonlyMap<string, string>> = {
  color: new Map(TONGUE_COLORS),
  coating: new Map(TONGUE_COATINGS),
  shape: new Map(TONGUE_SHAPES),
  moisture: new Map(TONGUE_MOISTURES),
  quality: new Map(PULSE_QUALITIES),
};

/** A stored term in the language asked for. */
export function termLabel(locale: Locale, group: TermGroup, term: string): string {
  return locale === "en" ? (TERMS[group].get(term) ?? term) : term;
}

/** A stored list of pulse qualities ("沉,细") in English; in Chinese it reads as stored. */
export function qualitiesLabel(locale: Locale, stored: string): string {
  if (locale !== "en") return stored;
  const parts = stored
    .split(/[,，、]/)
    .map((part) => part.trim())
    .filter((part) => part !== "")
    .map((part) => termLabel(locale, "quality", part));
  return parts.join(", ");
}

export type FindingsKind = "tongue" | "pulse";

// Each finding's label key, and how its value reads; members left out are drawn on the screens, not written.
const FIELDS: Record<
  FindingsKind,
  Record<string, { label: string; value: (locale: Locale, v: string) => string }>
> = {
  tongue: {
    color: { label: "consult.tongue.color", value: (l, v) => termLabel(l, "color", v) },
    coating: { label: "consult.tongue.coating", value: (l, v) => termLabel(l, "coating", v) },
    shape: { label: "consult.tongue.shape", value: (l, v) => termLabel(l, "shape", v) },
    moisture: { label: "consult.tongue.moisture", value: (l, v) => termLabel(l, "moisture", v) },
    abnormal_zones: { label: "consult.finding.abnormalZones", value: (_l, v) => v },
  },
  pulse: {
    rate: { label: "consult.pulse.rate", value: (_l, v) => v },
    quality: { label: "consult.finding.quality", value: qualitiesLabel },
  },
};

const LEFT_OUT: Record<FindingsKind, readonly string[]> = {
  tongue: ["zones", "has_photo"],
  pulse: ["positions"],
};

export interface Finding {
  label: string;
  value: string;
}

/**
 * The findings stored as non-empty texts, in stored order, each with its label; null when the text holds
 * no object. A member this program does not name keeps its key as label.
 */
export function readFindings(
  kind: FindingsKind,
  text: string | null | undefined,
  locale: Locale,
): Finding[] | null {
  const doc = readJson(text);
  if (!isObject(doc)) return null;
  const fields = FIELDS[kind];
  const out: Finding[] = [];
  for (const [key, value] of Object.entries(doc)) {
    if (LEFT_OUT[kind].includes(key) || typeof value !== "string" || value === "") continue;
    const field = fields[key];
    out.push(
      field
        ? { label: lookup(locale, field.label), value: field.value(locale, value) }
        : { label: key, value },
    );
  }
  return out;
}

/** "Color: Pale · Moisture: Moist"; "" when nothing is stored. */
export function findingsLine(kind: FindingsKind, text: string | null | undefined, locale: Locale): string {
  return (readFindings(kind, text, locale) ?? []).map((f) => `${f.label}: ${f.value}`).join(" · ");
}
