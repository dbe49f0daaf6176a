// One wrapper per host command the screens use; each returns the host's promise unchanged.
import { CARD_PROTOCOL, convertFileSrc, invoke } from "./bridge";
import type {
  Bytes,
  ClaimFile,
  ClinicProfile,
  ClinicProfileUpdate,
  Patient,
  PatientCreate,
  PatientUpdate,
  PlanSession,
  ScheduledSession,
  TreatmentPlan,
  TreatmentPlanCreate,
  TreatmentPlanUpdate,
  Visit,
  VisitBillingUpdate,
  VisitCreate,
} from "./types";

export { CARD_PROTOCOL, convertFileSrc, invoke };

// A Uint8Array would serialise as an object; the host reads a plain array of numbers.
const bytes = (b: Bytes): number[] => (Array.isArray(b) ? b : Array.from(b));

export const listPatients = async () => invoke<Patient[]>("list_patients", {});
export const createPatient = async (data: PatientCreate) => invoke<Patient>("create_patient", { data });
export const getPatient = async (id: string) => invoke<Patient | null>("get_patient", { id });
export const updatePatient = async (id: string, data: PatientUpdate) =>
  invoke<boolean>("update_patient", { id, data });
export const listVisits = async (patientId: string) => invoke<Visit[]>("list_visits", { patientId });
export const getVisit = async (id: string) => invoke<Visit | null>("get_visit", { id });
export const createVisit = async (data: VisitCreate) => invoke<Visit>("create_visit", { data });
export const deleteVisit = async (visitId: string) => invoke<boolean>("delete_visit", { visitId });
export const saveDiagnosisToVisit = async (visitId: string, diagnosisJson: string) =>
  invoke<boolean>("save_diagnosis_to_visit", { visitId, diagnosisJson });
export const createTreatmentPlan = async (data: TreatmentPlanCreate) =>
  invoke<TreatmentPlan>("create_treatment_plan", { data });
export const updateTreatmentPlan = async (data: TreatmentPlanUpdate) =>
  invoke<TreatmentPlan>("update_treatment_plan", { data });
export const getActivePlan = async (patientId: string) =>
  invoke<TreatmentPlan | null>("get_active_plan", { patientId });
export const listPlanSessions = async (planId: string) =>
  invoke<PlanSession[]>("list_plan_sessions", { planId });
export const listSessionsInRange = async (start: string, end: string) =>
  invoke<ScheduledSession[]>("list_sessions_in_range", { start, end });
export const completeSession = async (sessionId: string) =>
  invoke<boolean>("complete_session", { sessionId });
export const uncompleteSession = async (sessionId: string) =>
  invoke<boolean>("uncomplete_session", { sessionId });
export const rescheduleSession = async (
  sessionId: string,
  scheduledDate: string,
  scheduledTime?: string | null,
  durationMin?: number | null,
) =>
  invoke<boolean>("reschedule_session", {
    sessionId,
    scheduledDate,
    scheduledTime: scheduledTime ?? null,
    durationMin: durationMin ?? null,
  });
export const deleteSession = async (sessionId: string) => invoke<boolean>("delete_session", { sessionId });
export const addPlanSession = async (
  planId: string,
  patientId: string,
  kind: string,
  scheduledDate: string,
  scheduledTime?: string | null,
  durationMin?: number | null,
) =>
  invoke<PlanSession>("add_plan_session", {
    planId,
    patientId,
    kind,
    scheduledDate,
    scheduledTime: scheduledTime ?? null,
    durationMin: durationMin ?? null,
  });
export const updateVisitBilling = async (visitId: string, data: VisitBillingUpdate) =>
  invoke<boolean>("update_visit_billing", { visitId, data });
export const getClinicProfile = async () => invoke<ClinicProfile | null>("get_clinic_profile", {});
export const upsertClinicProfile = async (data: ClinicProfileUpdate) =>
  invoke<ClinicProfile>("upsert_clinic_profile", { data });
export const saveInsuranceCard = async (
  patientId: string,
  side: "front" | "back",
  fileBytes: Bytes,
  extension: string,
) => invoke<string>("save_insurance_card", { patientId, side, fileBytes: bytes(fileBytes), extension });
export const getInsuranceCardPath = async (patientId: string, side: "front" | "back") =>
  invoke<string | null>("get_insurance_card_path", { patientId, side });
export const saveClaimFile = async (patientId: string, filename: string, content: string) =>
  invoke<string>("save_claim_file", { patientId, filename, content });
export const savePatientFileBytes = async (patientId: string, filename: string, fileBytes: Bytes) =>
  invoke<string>("save_patient_file_bytes", { patientId, filename, fileBytes: bytes(fileBytes) });
export const listClaimFiles = async (patientId: string) =>
  invoke<ClaimFile[]>("list_claim_files", { patientId });
export const deleteClaimFile = async (patientId: string, filename: string) =>
  invoke<null>("delete_claim_file", { patientId, filename });
export const openClaimFolder = async (patientId: string) => invoke<null>("open_claim_folder", { patientId });
