import { api } from "../../api";
import { listVisits, type ClinicProfile, type Patient, type Visit } from "../../host";
import type { Locale } from "../../i18n";
import type { CptCode, DiagnosisResult, Icd10Code } from "../types";
import { readDiagnosis } from "../../records";
import { readObject } from "../visitData";
import { loadVisitRecords } from "../visitPage";
import type { InsurancePlan } from "./compliance";
import { NO_ENGLISH, storedEnglish, type EnglishState } from "./english";
import { prefill, SOAP_KEYS, type ReportType, type SoapTexts } from "./prefill";

export interface ReportData {
  visit: Visit | null;
  patient: Patient | null;
  clinic: ClinicProfile | null;
  plan: InsurancePlan | null;
  visits: Visit[];
  diag: DiagnosisResult | null;
  icd10Codes: Icd10Code[];
  cptCodes: CptCode[];
  texts: SoapTexts;
  english: EnglishState;
}

const EMPTY_TEXTS: SoapTexts = { soapS: "", soapO: "", soapA: "", soapP: "" };

/** The visit's plan: by its plan id, else the first plan of its insurer; none when the lookup fails. */
export async function visitPlan(visit: Visit): Promise<InsurancePlan | null> {
  try {
    if (visit.insurance_plan_id) return await api.getPlan<InsurancePlan>(visit.insurance_plan_id);
    if (visit.insurer_id) {
      const insurer = await api.getInsurer<{ plans?: InsurancePlan[] }>(visit.insurer_id);
      return insurer?.plans?.[0] ?? null;
    }
  } catch {
    // An insurer the service no longer knows leaves the page without plan rules.
  }
  return null;
}

/** Everything the reports page shows for one visit; a failure leaves what was loaded up to it. */
export async function loadReport(visitId: string, type: ReportType, locale: Locale): Promise<ReportData> {
  const data: ReportData = {
    visit: null,
    patient: null,
    clinic: null,
    plan: null,
    visits: [],
    diag: null,
    icd10Codes: [],
    cptCodes: [],
    texts: EMPTY_TEXTS,
    english: NO_ENGLISH,
  };
  try {
    await loadVisitRecords(visitId, data);
    const visit = data.visit;
    if (!visit) return data;
    data.plan = await visitPlan(visit);
    data.visits = await listVisits(visit.patient_id).catch(() => []);
    data.diag = readDiagnosis(visit.diagnosis);
    const texts = prefill(visit, data.diag, type, locale === "en");
    data.english = storedEnglish(visit);
    const draft = readObject(visit.report_draft);
    if (draft)
      for (const key of SOAP_KEYS) if (typeof draft[key] === "string") texts[key] = draft[key] as string;
    data.texts = texts;
  } catch {
    // Shown as far as it got; without a visit or patient the page says so.
  }
  return data;
}
