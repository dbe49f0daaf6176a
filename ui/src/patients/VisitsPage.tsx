import { useEffect, useMemo, useState } from "react";
import { Link, useParams } from "react-router";
import { getPatient, listVisits } from "../host";
import { useI18n } from "../i18n";
import { useBreadcrumb, type BreadcrumbItem } from "../layout";
import { failureText } from "../lib/failureText";
import { useLoad } from "../lib/useLoad";
import { SERIF } from "../theme/fonts";
import { visitTime } from "./detailRules";
import { firstPatternName } from "../records";
import { VisitRecordView } from "./VisitRecordView";
import { Notice } from "../ui";

/** A patient's whole visit history: the list on the left, the selected visit's record on the right. */
export function VisitsPage() {
  const { t, locale } = useI18n();
  const patientId = useParams().patientId ?? "";
  const loaded = useLoad(async () => {
    const [patient, visits] = await Promise.all([getPatient(patientId), listVisits(patientId)]);
    return { patient, visits };
  }, [patientId]);
  const patient = loaded.data?.patient ?? null;
  const visits = useMemo(() => loaded.data?.visits ?? [], [loaded.data]);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const patterns = useMemo(() => visits.map((v) => firstPatternName(locale, v.diagnosis)), [visits, locale]);
  useEffect(() => {
    if (loaded.status === "ready") setSelectedId(loaded.data.visits[0]?.id ?? null);
  }, [loaded.status, loaded.data]);

  const trail: BreadcrumbItem[] = patient
    ? [
        { label: t("nav.patients"), to: "/patients" },
        { label: patient.name, to: `/patients/detail?id=${patient.id}` },
        { label: t("visits.history") },
      ]
    : [{ label: t("visits.history") }];
  useBreadcrumb(trail);

  if (loaded.status === "loading") return <div className="p-6">{t("common.loading")}</div>;
  const selected = visits.find((v) => v.id === selectedId) ?? null;

  return (
    <div className="flex h-full min-h-0" data-testid="visits-page">
      <aside
        className="overflow-y-auto flex flex-col gap-2 p-4"
        style={{
          width: "18rem",
          flexShrink: 0,
          background: "var(--bg-card)",
          borderRight: "1px solid var(--border-hairline)",
        }}
      >
        <Link to={`/patients/detail?id=${patientId}`} className="text-sm lgv-seal-ink">
          ← <bdi>{patient?.name ?? ""}</bdi>
        </Link>
        <h2
          className="text-xs uppercase"
          style={{ fontFamily: SERIF, color: "var(--accent-ink)", letterSpacing: "0.05em" }}
          data-testid="visits-heading"
        >
          {t("visits.history")} ({visits.length})
        </h2>
        {loaded.status === "failed" && (
          <Notice tone="danger" className="text-xs p-2">
            {failureText(loaded.error, "Error")}
          </Notice>
        )}
        {visits.map((v, i) => {
          const chosen = v.id === selectedId;
          const pattern = patterns[i];
          return (
            <button
              key={v.id}
              type="button"
              data-testid="visit-list-entry"
              aria-pressed={chosen}
              className="text-left rounded p-2 flex flex-col gap-1"
              style={{
                background: chosen ? "var(--bg-sunk)" : undefined,
                borderLeft: `3px solid ${chosen ? "var(--accent-seal)" : "transparent"}`,
              }}
              onClick={() => setSelectedId(v.id)}
            >
              <span
                className="text-xs"
                style={{ color: chosen ? "var(--accent-seal)" : "var(--text-secondary)" }}
              >
                {v.date}
                {"  "}
                {visitTime(v)}
              </span>
              {v.chief_complaint && <span className="text-sm line-clamp-2">{v.chief_complaint}</span>}
              {pattern && (
                <span className="lgv-chip lgv-chip-ink self-start" style={{ fontSize: 10 }}>
                  {pattern}
                </span>
              )}
            </button>
          );
        })}
      </aside>
      <section className="flex-1 overflow-y-auto p-6">
        {selected ? (
          <VisitRecordView visit={selected} patientId={patientId} />
        ) : (
          <p className="text-center text-sm text-(--text-muted)">{t("visits.selectVisit")}</p>
        )}
      </section>
    </div>
  );
}
