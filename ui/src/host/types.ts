// Records the host answers with (snake_case keys, null for empty fields) and the input records it takes.

export type Text = string | null;

export interface Patient {
  id: string;
  name: string;
  first_name: Text;
  last_name: Text;
  dob: Text;
  gender: Text;
  constitution: Text;
  allergies: Text;
  notes: Text;
  insurance_id: Text;
  insurance_policy: Text;
  insurance_group: Text;
  insurance_plan_id: Text;
  phone: Text;
  email: Text;
  address: Text;
  medical_history: Text;
  emergency_contact: Text;
  insurance_card_front: Text;
  insurance_card_back: Text;
  created_at: string;
}

export interface Visit {
  id: string;
  patient_id: string;
  date: string;
  time: Text;
  duration_min: number | null;
  chief_complaint: Text;
  symptoms: Text;
  tongue: Text;
  pulse: Text;
  diagnosis: Text;
  treatment_plan: Text;
  notes: Text;
  pain_scale_pre: number | null;
  pain_scale_post: number | null;
  treatment_start: Text;
  treatment_end: Text;
  icd10_codes: Text;
  cpt_codes: Text;
  insurer_id: Text;
  insurance_plan_id: Text;
  report_draft: Text;
  report_draft_en: Text;
  created_at: string;
}

export interface TreatmentPlan {
  id: string;
  patient_id: string;
  created_visit_id: string;
  started_on: string;
  ends_on: string;
  status: string;
  formula_json: Text;
  acupoints_json: Text;
  acupuncture_cadence: number;
  herb_cadence_days: number;
  notes: Text;
  created_at: string;
}

export interface PlanSession {
  id: string;
  plan_id: string;
  patient_id: string;
  kind: string;
  scheduled_date: string;
  scheduled_time: Text;
  duration_min: number | null;
  completed_at: Text;
  notes: Text;
}

export interface ScheduledSession extends PlanSession {
  patient_name: string;
}

export interface ClinicProfile {
  id: string;
  clinic_name: Text;
  clinic_address: Text;
  clinic_address_street: Text;
  clinic_address_city: Text;
  clinic_address_state: Text;
  clinic_address_zip: Text;
  clinic_phone: Text;
  clinic_fax: Text;
  provider_name: Text;
  provider_first_name: Text;
  provider_last_name: Text;
  provider_credentials: Text;
  npi_number: Text;
  state_license: Text;
  tax_id: Text;
  oa_submitter_id: Text;
  default_cpt_codes: Text;
  updated_at: string;
}

export interface ClaimFile {
  filename: string;
  path: string;
  size_bytes: number;
  created_at: number;
}

type Optional<T> = { [K in keyof T]?: T[K] | null | undefined };

type PatientFields = Omit<Patient, "id" | "name" | "created_at">;
export type PatientCreate = { name: string } & Optional<PatientFields>;
export type PatientUpdate = Optional<PatientFields & { name: string }>;

export type VisitCreate = { patient_id: string; date: string } & Optional<{
  time: string;
  duration_min: number;
  chief_complaint: string;
  symptoms: string;
  tongue: string;
  pulse: string;
  notes: string;
  pain_scale_pre: number;
  insurer_id: string;
  insurance_plan_id: string;
}>;

export type VisitBillingUpdate = Optional<{
  pain_scale_pre: number;
  pain_scale_post: number;
  treatment_start: string;
  treatment_end: string;
  icd10_codes: string;
  cpt_codes: string;
  insurer_id: string;
  insurance_plan_id: string;
  report_draft: string;
  report_draft_en: string;
}>;

export type TreatmentPlanCreate = {
  patient_id: string;
  created_visit_id: string;
  started_on: string;
  weeks: number;
  acupuncture_cadence: number;
  herb_cadence_days: number;
} & Optional<{
  formula_json: string;
  acupoints_json: string;
  notes: string;
  visit_time: string;
  visit_duration_min: number;
}>;

export type TreatmentPlanUpdate = { id: string } & Optional<{
  formula_json: string;
  acupoints_json: string;
  acupuncture_cadence: number;
  herb_cadence_days: number;
  notes: string;
  session_time: string;
  session_duration_min: number;
}>;

export type ClinicProfileUpdate = Optional<Omit<ClinicProfile, "id" | "updated_at">>;

/** Bytes for the host: sent as a JSON array of integers 0..255. */
export type Bytes = number[] | Uint8Array;
