import { Link, useParams } from "react-router";
import { getPatient, getVisit } from "../host";
import { useI18n } from "../i18n";
import { useBreadcrumb, type BreadcrumbItem } from "../layout";
import { failureText } from "../lib/failureText";
import { useLoad } from "../lib/useLoad";
import { VisitRecordView } from "./VisitRecordView";

/** The record of one visit, with a way back to its patient and on to a follow-up. */
export function VisitDetailPage() {
  const { t } = useI18n();
  const params = useParams();
  const routePatientId = params.patientId ?? "";
  const visitId = params.visitId ?? "";
  const loaded = useLoad(async () => {
    const visit = await getVisit(visitId);
    if (!visit) return { visit: null, patient: null };
    const patient = await getPatient(visit.patient_id).catch(() => null);
    return { visit, patient };
  }, [visitId]);
  const visit = loaded.data?.visit ?? null;
  const patient = loaded.data?.patient ?? null;

  const trail: BreadcrumbItem[] =
    visit && patient
      ? [
          { label: t("nav.patients"), to: "/patients" },
          { label: patient.name, to: `/patients/detail?id=${patient.id}` },
          { label: `${t("visit.title")} ${visit.date}` },
        ]
      : [{ label: t("visit.title") }];
  useBreadcrumb(trail);

  if (loaded.status === "loading") return <div className="p-6">{t("common.loading")}</div>;
  if (!visit)
    return (
      <div className="p-6" data-testid="visit-not-found">
        {t("visit.notFound")}
        {loaded.status === "failed" && (
          <div role="alert" className="text-sm mt-2 text-(--status-danger)">
            {failureText(loaded.error)}
          </div>
        )}
      </div>
    );
  // The links follow the visit's own patient, also when the address names another one.
  const ownPatientId = visit.patient_id || routePatientId;
  return (
    <div className="p-6 flex flex-col gap-4" data-testid="visit-detail-page">
      <div className="flex items-center justify-between">
        <Link
          to={`/patients/detail?id=${ownPatientId}`}
          className="text-sm lgv-seal-ink"
          data-testid="visit-back"
        >
          ← <bdi>{patient?.name ?? ""}</bdi>
        </Link>
        <Link to={`/patients/${ownPatientId}/visits/new`} className="lgv-btn lgv-btn-primary text-sm">
          {t("visit.followUp")}
        </Link>
      </div>
      <VisitRecordView visit={visit} patientId={routePatientId} />
    </div>
  );
}
