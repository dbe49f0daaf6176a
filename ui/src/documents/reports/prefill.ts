import type { Visit } from "../../host";
import type { DiagnosisResult } from "../types";
import { firstText, pulseLine, tongueLine, visitSymptoms } from "../visitData";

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

const lines = (...parts: (string | null | false | undefined)[]) => parts.filter((p): p is string => typeof p === "string" && p !== "").join("\n");

/** The four texts as the visit's intake and diagnosis give them, in the interface language of the moment. */
export function prefill(visit: Visit, diag: DiagnosisResult | null, type: ReportType, english: boolean): SoapTexts {
  const clinical = type === "clinical";
  const symptoms = visitSymptoms(visit);
  const pre = visit.pain_scale_pre;
  const post = visit.pain_scale_post;

  const soapS = lines(
    visit.chief_complaint,
    symptoms.length > 0 && `Symptoms: ${symptoms.join(", ")}`,
    pre !== null && pre !== undefined && `Pain: ${pre}/10`,
    clinical && post !== null && post !== undefined && `Post-treatment pain: ${post}/10`,
  );

  const soapO = lines(
    tongueLine(visit),
    pulseLine(visit),
    clinical && pre !== null && pre !== undefined && post !== null && post !== undefined && `Pain improved from ${pre}/10 to ${post}/10 post-treatment.`,
  );

  const soapA = (diag?.patterns ?? [])
    .map((p) => {
      const name = english ? firstText(p.pattern_name_en, p.pattern_name_cn) : firstText(p.pattern_name_cn);
      const other = english ? firstText(p.pattern_name_cn) : firstText(p.pattern_name_en);
      const confidence = Math.round(Number(p.confidence ?? 0) * 100);
      let entry = `${name}${other ? ` (${other})` : ""} — ${p.framework ?? ""}, ${confidence}%`;
      const explanation = firstText(p.explanation_en, p.explanation);
      if (clinical && explanation) entry += `\n${explanation}`;
      return entry;
    })
    .join("\n");

  const points = diag?.acupuncture_treatment ?? [];
  const formula = diag?.herbal_treatment?.[0];
  const code = (c: string | null | undefined) => (c ? ` (${c})` : "");
  let soapP: string;
  if (clinical) {
    soapP = lines(
      ...points.map((p) => `${firstText(p.point_name_en, p.point_name_cn)}${code(p.point_code)}: ${firstText(p.indication_en, p.indication)}`),
      formula && `Formula: ${firstText(formula.formula_name_en, formula.formula_name_cn)}`,
      formula && firstText(formula.rationale_en, formula.rationale),
      formula && firstText(formula.modifications_en, formula.modifications) && `Modifications: ${firstText(formula.modifications_en, formula.modifications)}`,
    );
  } else {
    const pointName = (p: (typeof points)[number]) => (english ? firstText(p.point_name_en, p.point_name_cn) : firstText(p.point_name_cn));
    soapP = lines(
      points.length > 0 && points.map((p) => `${pointName(p)}${code(p.point_code)}`).join(", "),
      formula && `Formula: ${english ? firstText(formula.formula_name_en, formula.formula_name_cn) : firstText(formula.formula_name_cn)}`,
    );
  }
  return { soapS, soapO, soapA, soapP };
}
