// The plan proposal built from a diagnosis: the first suggested formula and the suggested points.
import type { PlanAcupoints, PlanFormula, PlanPoint } from "../records";
import { byLocale } from "./language";
import type { DiagnosisResult } from "./types";

/** "English (中文)" in the English interface when an English name exists, else the Chinese name. */
export function pairedName(locale: string, cn: string, en: string | null | undefined): string {
  return locale === "en" && en ? `${en} (${cn})` : cn;
}

function setIfText<T extends object>(target: T, key: string, value: string): void {
  if (value !== "") (target as Record<string, unknown>)[key] = value;
}

export function formulaProposal(result: DiagnosisResult, locale: string): PlanFormula | null {
  const first = result.herbal_treatment?.[0];
  if (!first) return null;
  const formula: PlanFormula = {
    name: pairedName(locale, first.formula_name_cn, first.formula_name_en),
    herbs: [],
  };
  setIfText(formula, "rationale", byLocale(locale, first.rationale, first.rationale_en));
  setIfText(formula, "modifications", byLocale(locale, first.modifications, first.modifications_en));
  formula.herbs = (first.composition ?? []).map((c) => ({
    herb: pairedName(locale, c.herb, c.herb_en),
    dose: c.dosage,
  }));
  return formula;
}

export function acupointProposal(result: DiagnosisResult, locale: string): PlanAcupoints | null {
  const suggestions = result.acupuncture_treatment;
  if (!suggestions || suggestions.length === 0) return null;
  const points = suggestions.map((s) => {
    const point: PlanPoint = {
      name: pairedName(locale, s.point_name_cn, s.point_name_en),
      laterality: "bilateral",
      technique: "needle",
      retention_min: 20,
    };
    if (s.point_code) point.code = s.point_code;
    setIfText(point, "action", byLocale(locale, s.indication, s.indication_en));
    setIfText(point, "rationale", byLocale(locale, s.technique, s.technique_en));
    return point;
  });
  return { points };
}
