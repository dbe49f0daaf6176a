import { api } from "../../api";
import { getActivePlan, listPlanSessions, type ClinicProfile, type Patient, type Visit } from "../../host";
import type { InsurancePlan } from "../reports/compliance";
import { loadedDraft } from "../reportDraft";
import type { CptCode, DiagnosisResult, Icd10Code } from "../types";
import { readDiagnosis } from "../../records";
import { loadVisitRecords } from "../visitPage";
import { DEFAULT_FACTS, planDefaults, restoreDraft, type LetterFacts, type LetterType } from "./request";

export interface LetterData {
  visit: Visit | null;
  patient: Patient | null;
  clinic: ClinicProfile | null;
  icd10Codes: Icd10Code[];
  cptCodes: CptCode[];
  diag: DiagnosisResult | null;
  plan: InsurancePlan | null;
  insurerName: string;
  sections: Record<string, unknown>;
  facts: LetterFacts;
}

async function insurer(
  visit: Visit,
  patient: Patient,
): Promise<{ plan: InsurancePlan | null; name: string }> {
  try {
    if (visit.insurance_plan_id) {
      const plan = await api.getPlan<InsurancePlan>(visit.insurance_plan_id);
      return { plan, name: plan?.insurer_name ?? "" };
    }
    const id = visit.insurer_id ?? patient.insurance_id;
    if (id) {
      const found = await api.getInsurer<{ name?: string; plans?: InsurancePlan[] }>(id);
      // The patient's own insurer names the addressee only; its plans are not this visit's.
      return { plan: visit.insurer_id ? (found?.plans?.[0] ?? null) : null, name: found?.name ?? "" };
    }
  } catch {
    // Without the insurer the letter has no addressee line.
  }
  return { plan: null, name: "" };
}

export async function loadLetter(visitId: string, type: LetterType): Promise<LetterData> {
  const data: LetterData = {
    visit: null,
    patient: null,
    clinic: null,
    icd10Codes: [],
    cptCodes: [],
    diag: null,
    plan: null,
    insurerName: "",
    sections: {},
    facts: { ...DEFAULT_FACTS },
  };
  try {
    await loadVisitRecords(visitId, data);
    if (!data.visit) return data;
    data.diag = readDiagnosis(data.visit.diagnosis);
    if (!data.patient) return data;
  } catch {
    return data;
  }
  const { visit, patient } = data as LetterData & { visit: Visit; patient: Patient };
  const stored = restoreDraft(loadedDraft(visit), type);
  if (stored) {
    data.sections = stored.sections;
    data.facts = { ...data.facts, ...stored.facts };
  }
  const found = await insurer(visit, patient);
  data.plan = found.plan;
  data.insurerName = found.name;
  if (!stored) {
    try {
      const active = await getActivePlan(visit.patient_id);
      if (active) data.facts = { ...data.facts, ...planDefaults(active, await listPlanSessions(active.id)) };
    } catch {
      // The defaults stay.
    }
  }
  return data;
}
