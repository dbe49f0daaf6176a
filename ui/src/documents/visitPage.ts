// What the reports and letters pages share about the visit they are opened for.
import type { Patient, Visit } from "../host";
import { useI18n } from "../i18n";
import { useBreadcrumb } from "../layout";
import { patientPath, visitPath } from "../lib/paths";

type Found<T> = T & { visit: Visit; patient: Patient };

/** The loaded data once it holds both the visit and its patient, else null. */
export function foundVisit<T extends { visit: Visit | null; patient: Patient | null }>(data: T | undefined): Found<T> | null {
  return data?.visit && data.patient ? { ...data, visit: data.visit, patient: data.patient } : null;
}

/** Patients › the patient › the visit › `title`; only Patients › `title` until both are found. */
export function useVisitBreadcrumb(found: { visit: Visit; patient: Patient } | null, patientId: string, title: string) {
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
