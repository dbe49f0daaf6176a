// The diagnosis reply: the type the service answers with, which the consultation stores as the visit's
// `diagnosis` text, and the one reader of that stored text. Stored texts come from older versions too,
// so the reader keeps only entries that are records and gives every name a text.
import type { Locale } from "../i18n";
import type { AcupointDetails } from "../lib/acupoint";
import { isObject, readJson, textOf } from "../lib/json";

export interface PatternEntry {
  pattern_name_cn: string;
  pattern_name_en?: string | null;
  confidence: number;
  framework: string;
  explanation: string;
  explanation_en?: string | null;
}

export interface CompositionEntry {
  herb: string;
  herb_en?: string | null;
  dosage: string;
}

export interface HerbalSuggestion {
  formula_name_cn: string;
  formula_name_en?: string | null;
  rationale?: string | null;
  rationale_en?: string | null;
  modifications?: string | null;
  modifications_en?: string | null;
  composition?: CompositionEntry[];
}

export interface AcupunctureSuggestion extends AcupointDetails {
  point_name_cn: string;
}

export interface Icd10Suggestion {
  code: string;
  description: string;
  rationale: string;
}

export interface CptSuggestion {
  code: string;
  description: string;
  units: number;
}

export interface SafetyWarning {
  severity: string;
  message: string;
  message_en?: string | null;
  herbs_involved?: string[];
  herbs_involved_en?: string[];
  [key: string]: unknown;
}

export interface Citation {
  book_title: string;
  book_title_en?: string | null;
  section_title?: string | null;
  section_title_en?: string | null;
  quote: string;
  quote_en?: string | null;
  [key: string]: unknown;
}

export interface DiagnosisResult {
  patterns?: PatternEntry[];
  herbal_treatment?: HerbalSuggestion[];
  acupuncture_treatment?: AcupunctureSuggestion[] | null;
  insurance_codes?: {
    icd10_suggestions?: Icd10Suggestion[] | null;
    cpt_suggestions?: CptSuggestion[] | null;
  } | null;
  safety_warnings?: SafetyWarning[];
  dietary_advice?: string | null;
  dietary_advice_en?: string | null;
  citations?: Citation[] | null;
  [key: string]: unknown;
}

/** A stored diagnosis as read: the four lists always present. */
export type StoredDiagnosis = DiagnosisResult & {
  patterns: PatternEntry[];
  herbal_treatment: HerbalSuggestion[];
  acupuncture_treatment: AcupunctureSuggestion[];
  safety_warnings: SafetyWarning[];
};

type Entry = Record<string, unknown>;
const records = (value: unknown): Entry[] => (Array.isArray(value) ? value.filter(isObject) : []);
const optionalText = (value: unknown): string | null => (value == null ? null : textOf(value));

/** A stored diagnosis, or null when the text is empty, unreadable or holds no object. */
export function readDiagnosis(text: string | null | undefined): StoredDiagnosis | null {
  const doc = readJson(text);
  if (!isObject(doc)) return null;
  return {
    ...doc,
    patterns: records(doc.patterns).map((p) => ({
      ...p,
      pattern_name_cn: textOf(p.pattern_name_cn),
      pattern_name_en: optionalText(p.pattern_name_en),
      confidence: Number(p.confidence) || 0,
      framework: textOf(p.framework),
      explanation: textOf(p.explanation),
      explanation_en: optionalText(p.explanation_en),
    })),
    herbal_treatment: records(doc.herbal_treatment).map((f) => ({
      ...f,
      formula_name_cn: textOf(f.formula_name_cn),
      formula_name_en: optionalText(f.formula_name_en),
      rationale: optionalText(f.rationale),
      rationale_en: optionalText(f.rationale_en),
      modifications: optionalText(f.modifications),
      modifications_en: optionalText(f.modifications_en),
      composition: records(f.composition).map((h) => ({
        ...h,
        herb: textOf(h.herb),
        herb_en: optionalText(h.herb_en),
        dosage: textOf(h.dosage),
      })),
    })),
    acupuncture_treatment: records(doc.acupuncture_treatment).map((p) => ({
      ...p,
      point_name_cn: textOf(p.point_name_cn),
    })),
    safety_warnings: records(doc.safety_warnings).map((w) => ({
      ...w,
      severity: textOf(w.severity),
      message: textOf(w.message),
    })),
  };
}

/** The English text when the language is English and the text is there, else the other. */
export function pick(
  locale: Locale,
  en: string | null | undefined,
  other: string | null | undefined,
): string {
  return locale === "en" && en ? en : (other ?? "");
}

/** A name or text in the language asked for, falling back to the other one. */
export function nameIn(locale: Locale, cn: string | null | undefined, en: string | null | undefined): string {
  return locale === "en" ? en || cn || "" : cn || en || "";
}

/** The name of a pattern in the language asked for, falling back to the other one. */
export function patternName(
  locale: Locale,
  p: Pick<PatternEntry, "pattern_name_cn" | "pattern_name_en">,
): string {
  return nameIn(locale, p.pattern_name_cn, p.pattern_name_en);
}

/** The first pattern's name of a stored diagnosis, or "" when it has none. */
export function firstPatternName(locale: Locale, diagnosisText: string | null | undefined): string {
  const first = readDiagnosis(diagnosisText)?.patterns[0];
  return first ? patternName(locale, first) : "";
}

const HAN_LEAD = /^(\p{Script=Han}[\p{Script=Han}·・]*)\s+(\P{Script=Han}+)$/u;

/**
 * A framework as the service stores it holds both names, "脏腑辨证 Zang-fu": the part in the language asked
 * for. A text that is not such a pair is shown as it is.
 */
export function frameworkName(locale: Locale, framework: string | null | undefined): string {
  const text = (framework ?? "").trim();
  const pair = HAN_LEAD.exec(text);
  if (!pair) return text;
  return locale === "en" ? pair[2]!.trim() : pair[1]!.trim();
}

/**
 * The formulas of a diagnosis as given and as offered: the first (proposed) formula is the one the plan
 * and the documents prescribe; the others are alternatives the service suggested beside it.
 */
export function prescribedFormula<F>(formulas: readonly F[] | null | undefined): {
  prescribed: F | null;
  alternatives: F[];
} {
  const list = formulas ?? [];
  return { prescribed: list[0] ?? null, alternatives: list.slice(1) };
}
