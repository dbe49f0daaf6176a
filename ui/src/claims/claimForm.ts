// What the claim page shows and sends: the form's first values from the clinic profile, the patient and
// the visit; the payer looked up from the visit's (or else the patient's) plan and insurer; and the
// ClaimInput built from the form as the user corrected it.
import type { ClinicProfile, Patient, Visit } from "../host";
import { textOf } from "../lib/json";
import { ADDRESS_KEYS, readCpt, readFieldGroup, readIcd10 } from "../records";
import type { ClaimDiagnosis, ClaimInput, ClaimProcedure } from "../x12";

export const CLINIC_KEYS = [
  "provider_first_name",
  "provider_last_name",
  "clinic_name",
  "clinic_address_street",
  "clinic_address_city",
  "clinic_address_state",
  "clinic_address_zip",
  "clinic_phone",
  "npi_number",
  "tax_id",
  "oa_submitter_id",
] as const;
export const PATIENT_KEYS = [
  "first_name",
  "last_name",
  "dob",
  "gender",
  "insurance_policy",
  "insurance_group",
] as const;

type ClinicKey = (typeof CLINIC_KEYS)[number];
type PatientKey = (typeof PATIENT_KEYS)[number];
type AddressKey = (typeof ADDRESS_KEYS)[number];

export type ClaimForm = Record<ClinicKey | PatientKey | AddressKey, string> & {
  payerName: string;
  payerId: string;
  priorAuthNumber: string;
  serviceDate: string;
};

/** Where a form value stands in the ClaimInput, as the claim field rules name it ("clinic.npi_number"). */
export function inputPath(key: keyof ClaimForm): string {
  if ((CLINIC_KEYS as readonly string[]).includes(key)) return `clinic.${key}`;
  if ((PATIENT_KEYS as readonly string[]).includes(key)) return `patient.${key}`;
  if ((ADDRESS_KEYS as readonly string[]).includes(key)) return `patientAddress.${key}`;
  return key;
}

export function emptyForm(): ClaimForm {
  const form = { payerName: "", payerId: "", priorAuthNumber: "", serviceDate: "" } as ClaimForm;
  for (const key of [...CLINIC_KEYS, ...PATIENT_KEYS, ...ADDRESS_KEYS]) form[key] = "";
  return form;
}

/** The form's first values; a missing record or value leaves its fields empty. */
export function initialForm(
  profile: ClinicProfile | null,
  patient: Patient | null,
  visit: Visit | null,
): ClaimForm {
  const form = emptyForm();
  if (profile) for (const key of CLINIC_KEYS) form[key] = textOf(profile[key]);
  if (patient) {
    for (const key of PATIENT_KEYS) form[key] = textOf(patient[key]);
    Object.assign(form, readFieldGroup(ADDRESS_KEYS, patient.address));
  }
  if (visit) form.serviceDate = textOf(visit.date);
  return form;
}

export interface ShownDiagnosis extends ClaimDiagnosis {
  code: string;
  description: string;
}
export interface ShownProcedure extends ClaimProcedure {
  code: string;
  description: string;
}

/** The visit's diagnosis list; unreadable or missing text gives none. */
export function visitDiagnoses(visit: Visit | null): ShownDiagnosis[] {
  return readIcd10(visit?.icd10_codes);
}

/** The visit's procedure list, units and fee as stored, so the claim's checks name a broken count. */
export function visitProcedures(visit: Visit | null): ShownProcedure[] {
  return readCpt(visit?.cpt_codes, "stored");
}

export function claimInput(
  form: ClaimForm,
  diagnoses: ClaimDiagnosis[],
  procedures: ClaimProcedure[],
  totalCharge: number,
): ClaimInput {
  const pick = <K extends string>(keys: readonly K[]) =>
    Object.fromEntries(keys.map((k) => [k, form[k as keyof ClaimForm]])) as Record<K, string>;
  const input: ClaimInput = {
    clinic: pick(CLINIC_KEYS),
    patient: pick(PATIENT_KEYS),
    patientAddress: pick(ADDRESS_KEYS),
    payerName: form.payerName,
    payerId: form.payerId,
    serviceDate: form.serviceDate,
    icd10Codes: diagnoses,
    cptCodes: procedures,
    totalCharge,
  };
  if (form.priorAuthNumber !== "") input.priorAuthNumber = form.priorAuthNumber;
  return input;
}

/** Where the payer comes from: the visit's own insurer and plan when it names them, else the patient's. */
export function payerSource(
  visit: Visit | null,
  patient: Patient | null,
): { planId: string; insurerId: string } {
  if (visit && (visit.insurance_plan_id || visit.insurer_id)) {
    return { planId: textOf(visit.insurance_plan_id), insurerId: textOf(visit.insurer_id) };
  }
  return { planId: textOf(patient?.insurance_plan_id), insurerId: textOf(patient?.insurance_id) };
}

export interface InsurerLookup {
  getPlan(planId: string): Promise<unknown>;
  getInsurer(insurerId: string): Promise<unknown>;
}

const field = (record: unknown, key: string): string =>
  record !== null && typeof record === "object" ? textOf((record as Record<string, unknown>)[key]) : "";

/**
 * The payer's name and clearinghouse id as far as the lookup gets: a plan gives the name and its
 * insurer the id; an insurer alone gives both. A failing request ends the lookup, keeping what it found.
 */
export async function lookUpPayer(
  source: { planId: string; insurerId: string },
  remote: InsurerLookup,
): Promise<{ payerName?: string; payerId?: string }> {
  const found: { payerName?: string; payerId?: string } = {};
  try {
    if (source.planId) {
      const plan = await remote.getPlan(source.planId);
      const name = field(plan, "insurer_name");
      if (name) found.payerName = name;
      const insurerId = field(plan, "insurer_id") || source.insurerId;
      if (insurerId) {
        const payerId = field(await remote.getInsurer(insurerId), "oa_payer_id");
        if (payerId) found.payerId = payerId;
      }
    } else if (source.insurerId) {
      const insurer = await remote.getInsurer(source.insurerId);
      const name = field(insurer, "name");
      const payerId = field(insurer, "oa_payer_id");
      if (name) found.payerName = name;
      if (payerId) found.payerId = payerId;
    }
  } catch {
    // The payer fields stay as far as they were filled; the user can type the rest.
  }
  return found;
}
