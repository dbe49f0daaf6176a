// What the reports and letters pages share about the visit they are opened for.
import {
  getClinicProfile,
  getPatient,
  getVisit,
  type ClinicProfile,
  type Patient,
  type Visit,
} from "../host";
import { useI18n } from "../i18n";
import { useBreadcrumb } from "../layout";
import { patientPath, visitPath } from "../lib/paths";
import type { CptCode, Icd10Code } from "./types";
import { readCpt, readIcd10 } from "../records";

export interface VisitRecords {
  visit: Visit | null;
  patient: Patient | null;
  clinic: ClinicProfile | null;
  icd10Codes: Icd10Code[];
  cptCodes: CptCode[];
}

/**
 * Fills in the visit and the clinic, then (when the visit is found) its patient and its stored codes. A
 * failure is thrown with what was loaded before it kept in `data`.
 */
export async function loadVisitRecords(visitId: string, data: VisitRecords): Promise<void> {
  const [visit, clinic] = await Promise.all([
    visitId ? getVisit(visitId) : Promise.resolve(null),
    getClinicProfile(),
  ]);
  data.visit = visit;
  data.clinic = clinic;
  if (!visit) return;
  data.patient = await getPatient(visit.patient_id);
  data.icd10Codes = readIcd10(visit.icd10_codes);
  data.cptCodes = readCpt(visit.cpt_codes, "billed");
}

type Found<T> = T & { visit: Visit; patient: Patient };

/** The loaded data once it holds both the visit and its patient, else null. */
export function foundVisit<T extends { visit: Visit | null; patient: Patient | null }>(
  data: T | undefined,
): Found<T> | null {
  return data?.visit && data.patient ? { ...data, visit: data.visit, patient: data.patient } : null;
}

/** Patients › the patient › the visit › `title`; only Patients › `title` until both are found. */
export function useVisitBreadcrumb(
  found: { visit: Visit; patient: Patient } | null,
  patientId: string,
  title: string,
) {
  const { t } = useI18n();
  useBreadcrumb(
    found
      ? [
          { label: t("nav.patients"), to: "/patients" },
          { label: found.patient.name, to: patientPath(patientId) },
          { label: `${t("visit.title")} ${found.visit.date}`, to: visitPath(patientId, found.visit.id) },
          { label: title },
        ]
      : [{ label: t("nav.patients"), to: "/patients" }, { label: title }],
  );
}
