import type { ClinicProfile, Patient, PlanSession, TreatmentPlan, Visit } from "../../host";
import type { InsurancePlan } from "../reports/compliance";
import type { CptCode, DiagnosisResult, Icd10Code } from "../types";
import type { Locale } from "../../i18n";
import { isObject } from "../../lib/json";
import { nameIn, prescribedFormula } from "../../records";
import { findingsHeadLine } from "../reports/prefill";
import { clinicAddress } from "../visitData";

export type LetterType = "prior_auth" | "appeal";

export function letterType(value: string | null): LetterType {
  return value === "appeal" ? "appeal" : "prior_auth";
}

export const DRAFT_KEY: Record<LetterType, string> = {
  prior_auth: "letter_draft_prior_auth",
  appeal: "letter_draft_appeal",
};

export interface LetterFacts {
  sessionsRequested: number;
  treatmentFrequency: string;
  denialReason: string;
  denialDate: string;
  claimReference: string;
}

export const DEFAULT_FACTS: LetterFacts = {
  sessionsRequested: 12,
  treatmentFrequency: "2x/week for 6 weeks",
  denialReason: "",
  denialDate: "",
  claimReference: "",
};

// Letters go to US insurers and are written in English, whatever the interface language.
const LETTER: Locale = "en";

/** The acupuncture points with their indications, and the prescribed formula, on two lines. */
export function treatmentSummary(diag: DiagnosisResult | null): string {
  const points = (diag?.acupuncture_treatment ?? [])
    .map((p) => {
      const name = `${nameIn(LETTER, p.point_name_cn, p.point_name_en)}${p.point_code ? ` (${p.point_code})` : ""}`;
      const indication = nameIn(LETTER, p.indication, p.indication_en);
      return indication ? `${name}: ${indication}` : name;
    })
    .join("; ");
  const { prescribed: formula } = prescribedFormula(diag?.herbal_treatment);
  const formulaLine = formula
    ? `Formula: ${nameIn(LETTER, formula.formula_name_cn, formula.formula_name_en)}`
    : "";
  return [points, formulaLine].filter((s) => s !== "").join("\n");
}

export function tonguePulseSummary(visit: Visit): string {
  return [findingsHeadLine("tongue", visit.tongue, LETTER), findingsHeadLine("pulse", visit.pulse, LETTER)]
    .filter((s): s is string => s !== null && s !== "")
    .join("; ");
}

/** A stored letter of this type: its sections and the facts it holds (empty or zero facts keep the defaults). */
export function restoreDraft(
  draft: Record<string, unknown>,
  type: LetterType,
): { sections: Record<string, unknown>; facts: Partial<LetterFacts> } | null {
  const entry = draft[DRAFT_KEY[type]];
  if (!isObject(entry) || entry.letterType !== type) return null;
  const facts: Partial<LetterFacts> = {};
  const sessions = Number(entry.sessionsRequested);
  if (typeof entry.sessionsRequested === "number" && sessions !== 0) facts.sessionsRequested = sessions;
  for (const key of ["treatmentFrequency", "denialReason", "denialDate", "claimReference"] as const) {
    const value = entry[key];
    if (typeof value === "string" && value !== "") facts[key] = value;
  }
  return { sections: isObject(entry.sections) ? entry.sections : {}, facts };
}

/** Sessions and frequency from the active plan's open acupuncture sessions; nothing when there are none. */
export function planDefaults(plan: TreatmentPlan, sessions: PlanSession[]): Partial<LetterFacts> {
  const open = sessions.filter((s) => s.kind === "acupuncture" && !s.completed_at).length;
  if (open === 0) return {};
  const facts: Partial<LetterFacts> = { sessionsRequested: open };
  const cadence = plan.acupuncture_cadence;
  if (cadence) {
    // The weeks are rounded up, so a count that does not fill the last week is asked for as "up to" the
    // cadence: 7 sessions are "up to 2x/week for 4 weeks", never a plain cadence that makes 8.
    const weeks = Math.ceil(open / cadence);
    facts.treatmentFrequency = `${open === weeks * cadence ? "" : "up to "}${cadence}x/week for ${weeks} ${weeks === 1 ? "week" : "weeks"}`;
  }
  return facts;
}

export interface LetterRequestState {
  type: LetterType;
  patient: Patient;
  visit: Visit;
  clinic: ClinicProfile | null;
  icd10Codes: Icd10Code[];
  cptCodes: CptCode[];
  diag: DiagnosisResult | null;
  plan: InsurancePlan | null;
  insurerName: string;
  facts: LetterFacts;
}

/** The body of POST /letters/generate, keys in their order; empty optional values are left out. */
export function letterRequest(s: LetterRequestState): Record<string, unknown> {
  const body: Record<string, unknown> = {};
  const put = (key: string, value: unknown) => {
    if (value !== null && value !== undefined && value !== "") body[key] = value;
  };
  body.letter_type = s.type;
  body.patient_name = s.patient.name;
  put("patient_dob", s.patient.dob);
  body.diagnosis_codes = s.icd10Codes.map((c) => ({ code: c.code, description: c.description }));
  body.cpt_codes = s.cptCodes.map((c) => ({ code: c.code, description: c.description, units: c.units }));
  put("chief_complaint", s.visit.chief_complaint);
  put("treatment_summary", treatmentSummary(s.diag));
  put("tongue_pulse", tonguePulseSummary(s.visit));
  const pre = s.visit.pain_scale_pre;
  const post = s.visit.pain_scale_post;
  if (pre !== null && pre !== undefined)
    body.pain_scores = post !== null && post !== undefined ? { pre, post } : { pre };
  if (s.type === "prior_auth") {
    body.sessions_requested = s.facts.sessionsRequested;
    body.treatment_frequency = s.facts.treatmentFrequency;
  } else {
    put("denial_reason", s.facts.denialReason);
    put("denial_date", s.facts.denialDate);
    put("claim_reference", s.facts.claimReference);
  }
  put("insurer_name", s.insurerName);
  if (s.plan && s.plan.prior_auth_rules !== undefined && s.plan.prior_auth_rules !== null)
    body.prior_auth_rules = s.plan.prior_auth_rules;
  put("provider_name", s.clinic?.provider_name);
  put("provider_credentials", s.clinic?.provider_credentials);
  put("provider_npi", s.clinic?.npi_number);
  put("clinic_name", s.clinic?.clinic_name);
  put("clinic_address", clinicAddress(s.clinic));
  put("clinic_phone", s.clinic?.clinic_phone);
  put("clinic_fax", s.clinic?.clinic_fax);
  return body;
}
