import { useState } from "react";
import { Link } from "react-router";
import { deleteVisit, type Visit } from "../host";
import { useI18n } from "../i18n";
import { ConfirmDialog } from "../layout";
import { failureText } from "../lib/failureText";
import { visitTime } from "./detailRules";
import { firstPatternName } from "../records";
import { Notice } from "../ui";

export interface VisitTimelineProps {
  patientId: string;
  visits: readonly Visit[];
  onVisitDeleted: () => void;
  maxItems?: number;
}

/** The newest visits on a line, each linking to its record, with delete and a link to all visits. */
export function VisitTimeline({ patientId, visits, onVisitDeleted, maxItems = 10 }: VisitTimelineProps) {
  const { t, locale } = useI18n();
  const [deleting, setDeleting] = useState<string | null>(null);
  const [error, setError] = useState("");

  async function confirmDelete(id: string) {
    try {
      await deleteVisit(id);
    } catch (e) {
      // The dialog stays up with the host's reason (a visit that started a plan cannot go).
      setError(failureText(e, "Error"));
      return;
    }
    setError("");
    setDeleting(null);
    onVisitDeleted();
  }

  return (
    <div className="flex flex-col gap-3" data-testid="visit-timeline">
      <Link to={`/patients/${patientId}/visits/new`} className="lgv-btn lgv-btn-primary w-full text-center">
        {t("detail.newVisit")}
      </Link>
      {visits.length === 0 ? (
        <p className="text-center text-sm text-(--text-muted)">{t("detail.noVisits")}</p>
      ) : (
        <ol className="flex flex-col gap-3 pl-4" style={{ borderLeft: "1px solid var(--border-soft)" }}>
          {visits.slice(0, maxItems).map((v, i) => {
            const first = i === 0;
            const pattern = firstPatternName(locale, v.diagnosis);
            return (
              <li key={v.id} className="relative group flex items-start gap-1" data-testid="timeline-entry">
                <span
                  className="absolute rounded-full"
                  style={{
                    left: "-1.3rem",
                    top: 4,
                    width: 10,
                    height: 10,
                    background: first ? "var(--accent-seal)" : "var(--bg-card)",
                    border: first ? "none" : "1px solid var(--border-soft)",
                  }}
                />
                <Link
                  to={`/patients/${patientId}/visits/${v.id}`}
                  className="flex-1 min-w-0 flex flex-col gap-1"
                >
                  <span
                    className="text-xs"
                    style={{ color: first ? "var(--accent-seal)" : "var(--text-secondary)" }}
                  >
                    {v.date} {visitTime(v)}
                  </span>
                  {v.chief_complaint && <span className="text-sm line-clamp-2">{v.chief_complaint}</span>}
                  {pattern && <span className="lgv-chip lgv-chip-ink self-start">{pattern}</span>}
                </Link>
                <button
                  type="button"
                  className="px-1 opacity-0 group-hover:opacity-100 focus:opacity-100 lgv-danger-ink"
                  title={t("common.delete")}
                  aria-label={t("common.delete")}
                  onClick={() => {
                    setError("");
                    setDeleting(v.id);
                  }}
                >
                  ✕
                </button>
              </li>
            );
          })}
        </ol>
      )}
      <Link
        to={`/patients/${patientId}/visits`}
        className="text-sm lgv-seal-ink"
        data-testid="view-all-visits"
      >
        {t("detail.viewAllVisits")} ({visits.length}) →
      </Link>
      {deleting !== null && (
        <ConfirmDialog
          danger
          message={
            <>
              {t("detail.confirmDeleteVisit")}
              {error && (
                <Notice tone="danger" className="p-2 mt-2">
                  {error}
                </Notice>
              )}
            </>
          }
          onConfirm={() => void confirmDelete(deleting)}
          onCancel={() => {
            setError("");
            setDeleting(null);
          }}
        />
      )}
    </div>
  );
}
