// Reading the JSON documents stored in a visit: findings, the AI diagnosis and the billing codes. A text
// that is empty or not valid JSON is absent; a missing list is empty; entries of the wrong type are skipped.
import type { Locale } from "../i18n";

type Obj = Record<string, unknown>;

const isObj = (v: unknown): v is Obj => v !== null && typeof v === "object" && !Array.isArray(v);

export function parseDocument(text: string | null | undefined): unknown {
  if (!text) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

const str = (v: unknown): string => (typeof v === "string" ? v : typeof v === "number" ? String(v) : "");
const list = (v: unknown): Obj[] => (Array.isArray(v) ? v.filter(isObj) : []);

/** The English text when the interface is English and it is not empty, else the other. */
export function pick(locale: Locale, en: string, other: string): string {
  return locale === "en" && en !== "" ? en : other;
}

export interface Pattern {
  name_cn: string;
  name_en: string;
  confidence: number;
  framework: string;
  explanation: string;
  explanation_en: string;
}

export interface Herb {
  herb: string;
  herb_en: string;
  dosage: string;
}

export interface Formula {
  name_cn: string;
  name_en: string;
  composition: Herb[];
  modifications: string;
  modifications_en: string;
  rationale: string;
  rationale_en: string;
}

export interface Point {
  name_cn: string;
  name_en: string;
  code: string;
  indication: string;
  indication_en: string;
}

export interface Warning {
  severity: string;
  message: string;
  message_en: string;
}

export interface Diagnosis {
  patterns: Pattern[];
  formulas: Formula[];
  points: Point[];
  warnings: Warning[];
}

/** A stored diagnosis, or null when the text holds none. */
export function readDiagnosis(text: string | null | undefined): Diagnosis | null {
  const doc = parseDocument(text);
  if (!isObj(doc)) return null;
  return {
    patterns: list(doc.patterns).map((p) => ({
      name_cn: str(p.pattern_name_cn),
      name_en: str(p.pattern_name_en),
      confidence: typeof p.confidence === "number" ? p.confidence : Number(p.confidence) || 0,
      framework: str(p.framework),
      explanation: str(p.explanation),
      explanation_en: str(p.explanation_en),
    })),
    formulas: list(doc.herbal_treatment).map((f) => ({
      name_cn: str(f.formula_name_cn),
      name_en: str(f.formula_name_en),
      composition: list(f.composition).map((h) => ({ herb: str(h.herb), herb_en: str(h.herb_en), dosage: str(h.dosage) })),
      modifications: str(f.modifications),
      modifications_en: str(f.modifications_en),
      rationale: str(f.rationale),
      rationale_en: str(f.rationale_en),
    })),
    points: list(doc.acupuncture_treatment).map((p) => ({
      name_cn: str(p.point_name_cn),
      name_en: str(p.point_name_en),
      code: str(p.point_code),
      indication: str(p.indication),
      indication_en: str(p.indication_en),
    })),
    warnings: list(doc.safety_warnings).map((w) => ({ severity: str(w.severity), message: str(w.message), message_en: str(w.message_en) })),
  };
}

/** The name of a pattern in the interface's language, falling back to the other one. */
export function patternName(locale: Locale, p: Pick<Pattern, "name_cn" | "name_en">): string {
  return locale === "en" ? p.name_en || p.name_cn : p.name_cn || p.name_en;
}

/** The first pattern's name of a stored diagnosis, or "" when it has none. */
export function firstPatternName(locale: Locale, diagnosisText: string | null | undefined): string {
  const first = readDiagnosis(diagnosisText)?.patterns[0];
  return first ? patternName(locale, first) : "";
}

/** Symptoms as text; absent is an empty list. */
export function readSymptoms(text: string | null | undefined): string[] {
  const doc = parseDocument(text);
  return Array.isArray(doc) ? doc.map((s) => (typeof s === "string" ? s : JSON.stringify(s))) : [];
}

export interface Icd10 {
  code: string;
  description: string;
}
export interface Cpt {
  code: string;
  units: string;
  fee: string;
}

export function readIcd10(text: string | null | undefined): Icd10[] {
  const doc = parseDocument(text);
  return list(doc).map((c) => ({ code: str(c.code), description: str(c.description) }));
}

export function readCpt(text: string | null | undefined): Cpt[] {
  const doc = parseDocument(text);
  return list(doc).map((c) => ({ code: str(c.code), units: str(c.units), fee: str(c.fee) }));
}

type Labels = Record<string, readonly [zh: string, en: string]>;

export const TONGUE_LABELS: Labels = {
  color: ["舌色", "Color"],
  coating: ["舌苔", "Coating"],
  shape: ["舌形", "Shape"],
  moisture: ["润燥", "Moisture"],
  abnormal_zones: ["异常区域", "Abnormal zones"],
};

export const PULSE_LABELS: Labels = {
  rate: ["脉率", "Rate"],
  quality: ["脉质", "Quality"],
};

export const TONGUE_VALUES_EN: Record<string, string> = {
  淡红: "Pale red",
  红: "Red",
  深红: "Dark red",
  紫: "Purple",
  淡白: "Pale",
  薄白: "Thin white",
  白厚: "Thick white",
  黄: "Yellow",
  黄厚: "Thick yellow",
  灰黑: "Grey-black",
  无苔: "No coating",
  剥苔: "Peeling",
  正常: "Normal",
  胖大: "Swollen",
  瘦薄: "Thin",
  齿痕: "Teeth-marked",
  裂纹: "Cracked",
  歪斜: "Deviated",
  润: "Moist",
  燥: "Dry",
  滑: "Slippery",
};

export const PULSE_QUALITIES_EN: Record<string, string> = {
  浮: "Floating",
  沉: "Deep",
  迟: "Slow",
  数: "Rapid",
  虚: "Vacuous",
  实: "Replete",
  滑: "Slippery",
  涩: "Choppy",
  弦: "Wiry",
  紧: "Tight",
  洪: "Surging",
  细: "Thin",
  濡: "Soggy",
  弱: "Weak",
  微: "Faint",
  代: "Intermittent",
};

function labelOf(labels: Labels, locale: Locale, key: string): string {
  const pair = labels[key];
  return pair ? pair[locale === "zh" ? 0 : 1] : key;
}

function findingsLine(text: string | null | undefined, labels: Labels, locale: Locale, value: (v: string) => string): string {
  const doc = parseDocument(text);
  if (!isObj(doc)) return "";
  return Object.entries(doc)
    .filter((entry): entry is [string, string] => typeof entry[1] === "string" && entry[1] !== "")
    .map(([key, v]) => `${labelOf(labels, locale, key)}: ${locale === "en" ? value(v) : v}`)
    .join(" · ");
}

/** "Color: Pale red · Moisture: 适中" in English, "舌色: 淡红 · 润燥: 适中" in Chinese. */
export function tongueLine(text: string | null | undefined, locale: Locale): string {
  return findingsLine(text, TONGUE_LABELS, locale, (v) => TONGUE_VALUES_EN[v] ?? v);
}

/** "Quality: Floating, Rapid" in English for a stored "浮,数"; the Chinese interface shows it as stored. */
export function pulseLine(text: string | null | undefined, locale: Locale): string {
  return findingsLine(text, PULSE_LABELS, locale, (v) =>
    v
      .split(",")
      .map((part) => part.trim())
      .map((part) => PULSE_QUALITIES_EN[part] ?? part)
      .join(", "),
  );
}
