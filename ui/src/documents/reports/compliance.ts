import type { ClinicProfile } from "../../host";
import type { Icd10Code } from "../types";
import { isObject } from "../../lib/json";

/** An insurer plan as GET /insurers/plans/{id} answers it (the fields the documents read). */
export interface InsurancePlan {
  name?: string;
  insurer_name?: string;
  coverage_rules?: {
    time_documentation?: boolean;
    modifiers?: string[];
    covered_icd10_prefixes?: string[];
    min_pain_duration_weeks?: number;
  } | null;
  session_limits?: { max_per_year?: number } | null;
  referral_rules?: { required?: boolean } | null;
  prior_auth_rules?: unknown;
  [key: string]: unknown;
}

export interface ComplianceState {
  plan: InsurancePlan | null;
  treatmentStart: string;
  treatmentEnd: string;
  icd10Codes: Icd10Code[];
  clinic: ClinicProfile | null;
  painPre: number | null;
}

const rules = <T>(value: T | null | undefined): Partial<NonNullable<T>> =>
  isObject(value) ? (value as NonNullable<T>) : {};

/** The compliance warnings, in the order the practitioner should work through them. */
export function complianceWarnings(state: ComplianceState): string[] {
  const warnings: string[] = [];
  const { plan } = state;
  if (plan) {
    const prefix = `${plan.insurer_name ?? ""} — ${plan.name ?? ""}`;
    const coverage = rules(plan.coverage_rules);
    if (coverage.time_documentation && (state.treatmentStart === "" || state.treatmentEnd === "")) {
      warnings.push(`${prefix}: Treatment start/end times are required for timed CPT codes`);
    }
    if (Array.isArray(coverage.modifiers) && coverage.modifiers.length > 0) {
      warnings.push(
        `${prefix}: Required CPT modifiers — ${coverage.modifiers.join(", ")}. Verify they are appended to your codes.`,
      );
    }
    const prefixes = coverage.covered_icd10_prefixes;
    if (Array.isArray(prefixes) && state.icd10Codes.length > 0) {
      const uncovered = state.icd10Codes
        .map((c) => c.code)
        .filter((code) => !prefixes.some((p) => code.startsWith(p)));
      if (uncovered.length > 0)
        warnings.push(`${prefix}: ICD-10 codes may not be covered — ${uncovered.join(", ")}`);
    }
    const max = rules(plan.session_limits).max_per_year;
    if (max) warnings.push(`${prefix}: Max ${max} sessions/year. Verify patient hasn't exceeded limit.`);
    if (rules(plan.referral_rules).required) warnings.push(`${prefix}: Referral from PCP may be required.`);
    const weeks = coverage.min_pain_duration_weeks;
    if (weeks && state.painPre === null)
      warnings.push(`${prefix}: Pain duration of ${weeks}+ weeks must be documented.`);
  }
  if (!state.clinic || !state.clinic.npi_number) warnings.push("Missing NPI number in clinic settings");
  if (state.icd10Codes.length === 0)
    warnings.push("No ICD-10 diagnosis codes — required for insurance claims");
  return warnings;
}
