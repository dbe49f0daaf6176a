import type { Visit } from "../../host";
import { lookup, type Locale } from "../../i18n";
import {
  findingsLine,
  frameworkName,
  nameIn,
  prescribedFormula,
  readFindings,
  readSymptoms,
  type FindingsKind,
} from "../../records";
import type { DiagnosisResult } from "../types";

export type ReportType = "superbill" | "soap" | "clinical";

export interface SoapTexts {
  soapS: string;
  soapO: string;
  soapA: string;
  soapP: string;
}

export const SOAP_KEYS = ["soapS", "soapO", "soapA", "soapP"] as const;

export function reportType(value: string | null): ReportType {
  return value === "soap" || value === "clinical" ? value : "superbill";
}

const lines = (...parts: (string | null | false | undefined)[]) =>
  parts.filter((p): p is string => typeof p === "string" && p !== "").join("\n");

/** The list separator of the language: "a, b" and "甲、乙". */
export const listJoin = (locale: Locale, parts: string[]) => parts.join(locale === "en" ? ", " : "、");

const HEAD: Record<FindingsKind, string> = {
  tongue: "consult.summary.tongue",
  pulse: "consult.summary.pulse",
};

/** "Tongue: Color: Pale · Moisture: Moist", or null when the visit stores no such findings. */
export function findingsHeadLine(
  kind: FindingsKind,
  text: string | null | undefined,
  locale: Locale,
): string | null {
  if (readFindings(kind, text, locale) === null) return null;
  return lookup(locale, HEAD[kind]) + findingsLine(kind, text, locale);
}

/** One diagnosis pattern as the assessment names it, in the document's language only. */
export function patternEntry(locale: Locale, p: NonNullable<DiagnosisResult["patterns"]>[number]): string {
  const values = {
    name: nameIn(locale, p.pattern_name_cn, p.pattern_name_en),
    framework: frameworkName(locale, p.framework),
    confidence: Math.round(Number(p.confidence ?? 0) * 100),
  };
  return lookup(locale, values.framework ? "consult.record.pattern" : "consult.record.patternBare", values);
}

/**
 * The four texts as the visit's intake and diagnosis give them, in the interface language of the moment:
 * every finding, name and heading in that one language; what the practitioner typed stays as typed.
 */
export function prefill(
  visit: Visit,
  diag: DiagnosisResult | null,
  type: ReportType,
  english: boolean,
): SoapTexts {
  const locale: Locale = english ? "en" : "zh";
  const clinical = type === "clinical";
  const symptoms = readSymptoms(visit.symptoms);
  const pre = visit.pain_scale_pre;
  const post = visit.pain_scale_post;
  const has = (n: number | null | undefined): n is number => n !== null && n !== undefined;

  const soapS = lines(
    visit.chief_complaint,
    symptoms.length > 0 && lookup(locale, "consult.summary.symptoms") + listJoin(locale, symptoms),
    has(pre) && lookup(locale, "consult.record.pain", { score: pre }),
    clinical && has(post) && lookup(locale, "consult.record.painPost", { score: post }),
  );

  const soapO = lines(
    findingsHeadLine("tongue", visit.tongue, locale),
    findingsHeadLine("pulse", visit.pulse, locale),
    clinical && has(pre) && has(post) && lookup(locale, "consult.record.painImproved", { pre, post }),
  );

  const soapA = (diag?.patterns ?? [])
    .map((p) => {
      const explanation = nameIn(locale, p.explanation, p.explanation_en);
      return clinical && explanation ? `${patternEntry(locale, p)}\n${explanation}` : patternEntry(locale, p);
    })
    .join("\n");

  const points = diag?.acupuncture_treatment ?? [];
  const { prescribed: formula } = prescribedFormula(diag?.herbal_treatment);
  const pointName = (p: (typeof points)[number]) =>
    `${nameIn(locale, p.point_name_cn, p.point_name_en)}${p.point_code ? ` (${p.point_code})` : ""}`;
  const formulaLine =
    formula &&
    lookup(locale, "consult.record.formula", {
      name: nameIn(locale, formula.formula_name_cn, formula.formula_name_en),
    });
  let soapP: string;
  if (clinical) {
    const modifications = formula ? nameIn(locale, formula.modifications, formula.modifications_en) : "";
    soapP = lines(
      ...points.map((p) => {
        const indication = nameIn(locale, p.indication, p.indication_en);
        return indication ? `${pointName(p)}: ${indication}` : pointName(p);
      }),
      formulaLine,
      formula && nameIn(locale, formula.rationale, formula.rationale_en),
      modifications && lookup(locale, "consult.record.modifications", { text: modifications }),
    );
  } else {
    soapP = lines(points.length > 0 && listJoin(locale, points.map(pointName)), formulaLine);
  }
  return { soapS, soapO, soapA, soapP };
}
