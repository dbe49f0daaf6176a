import type { Visit } from "../../host";
import type { DiagnosisResult } from "../types";
import { frameworkName } from "../../records";
import { firstText, readObject } from "../visitData";
import { SOAP_KEYS, type ReportType, type SoapTexts } from "./prefill";

/** The English texts (each null while no English version exists) and the refinement time. */
export interface EnglishState {
  texts: Record<keyof SoapTexts, string | null>;
  translatedAt: string | null;
}

export const NO_ENGLISH: EnglishState = {
  texts: { soapS: null, soapO: null, soapA: null, soapP: null },
  translatedAt: null,
};

export function hasEnglish(state: EnglishState): boolean {
  return SOAP_KEYS.some((k) => state.texts[k] !== null);
}

export function storedEnglish(visit: Visit): EnglishState {
  const stored = readObject(visit.report_draft_en);
  if (!stored) return NO_ENGLISH;
  const text = (k: string) => (typeof stored[k] === "string" ? (stored[k] as string) : "");
  return {
    texts: { soapS: text("soapS"), soapO: text("soapO"), soapA: text("soapA"), soapP: text("soapP") },
    translatedAt: typeof stored.translatedAt === "string" ? stored.translatedAt : null,
  };
}

/** The EnglishReportDraft's JSON text, keys in their order. */
export function englishDraftText(state: EnglishState): string {
  return JSON.stringify({
    soapS: state.texts.soapS ?? "",
    soapO: state.texts.soapO ?? "",
    soapA: state.texts.soapA ?? "",
    soapP: state.texts.soapP ?? "",
    translatedAt: state.translatedAt,
  });
}

/** The texts the preview and the PDF take: the English ones (base where one is missing) or the base ones. */
export function shownTexts(base: SoapTexts, english: EnglishState, editingEnglish: boolean): SoapTexts {
  if (!editingEnglish) return base;
  return {
    soapS: english.texts.soapS ?? base.soapS,
    soapO: english.texts.soapO ?? base.soapO,
    soapA: english.texts.soapA ?? base.soapA,
    soapP: english.texts.soapP ?? base.soapP,
  };
}

/** The refinement request's payload. */
export function translationPayload(
  texts: SoapTexts,
  type: ReportType,
  diag: DiagnosisResult | null,
): Record<string, unknown> {
  const payload: Record<string, unknown> = { ...texts };
  if (type !== "clinical" || !diag) return payload;
  const context: Record<string, unknown> = {};
  if (Array.isArray(diag.patterns)) {
    context.patterns = diag.patterns.map((p) => ({
      pattern: firstText(p.pattern_name_en, p.pattern_name_cn),
      // The stored framework holds both names ("脏腑辨证 Zang-fu"); the refinement is English.
      framework: frameworkName("en", p.framework),
      explanation: firstText(p.explanation_en, p.explanation),
    }));
  }
  if (Array.isArray(diag.acupuncture_treatment)) {
    context.acupoints = diag.acupuncture_treatment.map((p) => ({
      code: p.point_code,
      name: firstText(p.point_name_en, p.point_name_cn),
      meridian: firstText(p.meridian_en, p.meridian),
      indication: firstText(p.indication_en, p.indication),
      technique: firstText(p.technique_en, p.technique),
    }));
  }
  if (Array.isArray(diag.herbal_treatment)) {
    context.herbal = diag.herbal_treatment.map((f) => ({
      formula: firstText(f.formula_name_en, f.formula_name_cn),
      rationale: firstText(f.rationale_en, f.rationale),
      modifications: firstText(f.modifications_en, f.modifications),
      herbs: (f.composition ?? [])
        .map((h) => [firstText(h.herb_en, h.herb), h.dosage ?? ""].filter((s) => s !== "").join(" "))
        .join(", "),
    }));
  }
  payload.diagnosisContext = context;
  return payload;
}

/** The reply's english texts, a missing one empty. */
export function replyEnglish(reply: unknown): Record<keyof SoapTexts, string> {
  const english = (reply as { english?: Record<string, unknown> } | null)?.english ?? {};
  const text = (k: string) => (typeof english[k] === "string" ? (english[k] as string) : "");
  return { soapS: text("soapS"), soapO: text("soapO"), soapA: text("soapA"), soapP: text("soapP") };
}
