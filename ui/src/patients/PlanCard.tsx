import { Link } from "react-router";
import type { PlanSession, TreatmentPlan } from "../host";
import { useI18n } from "../i18n";
import { Card } from "../layout";
import type { DetailKind } from "../plans";
import { adherence, dayOfPlan, planProgress, readPlanAcupoints, readPlanFormula } from "./detailRules";

const SHOWN_HERBS = 8;

export interface PlanCardProps {
  patientId: string;
  plan: TreatmentPlan | null;
  sessions: readonly PlanSession[];
  today: string;
  onEdit: () => void;
  onShowDetail: (kind: DetailKind, name: string) => void;
}

function RefChip({ text, onClick }: { text: string; onClick: () => void }) {
  const { t } = useI18n();
  return (
    <button
      type="button"
      title={t("screen.clickForDetails")}
      className="lgv-chip hover:bg-[var(--gold-subtle)] hover:text-(--text-primary)"
      onClick={onClick}
    >
      {text}
    </button>
  );
}

/** The active plan: progress, prescription, cadences and adherence; or the way to a first visit. */
export function PlanCard({ patientId, plan, sessions, today, onEdit, onShowDetail }: PlanCardProps) {
  const { t } = useI18n();
  const newVisit = `/patients/${patientId}/visits/new`;
  if (!plan)
    return (
      <Card accent="seal" title={t("detail.card.plan")} data-testid="plan-card">
        <div className="flex flex-col items-center gap-3">
          <p className="text-sm text-(--text-muted)">{t("detail.noActivePlan")}</p>
          <Link to={newVisit} className="lgv-btn lgv-btn-primary">
            {t("detail.startFirst")}
          </Link>
        </div>
      </Card>
    );

  const progress = planProgress(plan.started_on, plan.ends_on, today);
  const formula = readPlanFormula(plan.formula_json);
  const acupoints = readPlanAcupoints(plan.acupoints_json);
  const herbs = formula?.herbs ?? [];
  const points = acupoints?.points ?? [];
  const due = adherence(sessions, today);
  const fill = progress.total === 0 ? 0 : (progress.current / progress.total) * 100;

  return (
    <Card
      accent="seal"
      title={t("detail.card.activePlan")}
      action={
        <span className="text-sm" data-testid="plan-day-of">
          {t("detail.dayOf", { current: dayOfPlan(progress), total: progress.total })}
        </span>
      }
      data-testid="plan-card"
    >
      <div className="flex flex-col gap-3">
        <div>
          <div className="rounded-full overflow-hidden" style={{ height: 6, background: "var(--bg-sunk)" }}>
            <div
              style={{ width: `${fill}%`, height: "100%", background: "var(--accent-seal)" }}
              data-testid="plan-progress"
            />
          </div>
          <div className="flex justify-between" style={{ fontSize: 10, color: "var(--text-muted)" }}>
            <span>{plan.started_on}</span>
            <span>{plan.ends_on}</span>
          </div>
        </div>
        {formula && (
          <div className="flex flex-col gap-1">
            <span className="lgv-label">
              {t("detail.formulaLabel")}
              {formula.name ? ` · ${formula.name}` : ""}
            </span>
            <div className="flex flex-wrap gap-1" data-testid="plan-herbs">
              {herbs.slice(0, SHOWN_HERBS).map((h, i) => (
                <RefChip
                  key={i}
                  text={h.dose ? `${h.herb} ${h.dose}` : h.herb}
                  onClick={() => onShowDetail("herb", h.herb)}
                />
              ))}
              {herbs.length > SHOWN_HERBS && <span className="lgv-chip">+{herbs.length - SHOWN_HERBS}</span>}
            </div>
          </div>
        )}
        {acupoints && (
          <div className="flex flex-col gap-1">
            <span className="lgv-label">{t("detail.acupoints")}</span>
            <div className="flex flex-wrap gap-1" data-testid="plan-points">
              {points.map((p, i) => (
                <RefChip
                  key={i}
                  text={p.code ? `${p.name} (${p.code})` : p.name}
                  onClick={() => onShowDetail("acupoint", p.name)}
                />
              ))}
            </div>
          </div>
        )}
        <div className={`grid gap-3 ${formula ? "grid-cols-2" : "grid-cols-1"}`}>
          <div>
            <div className="lgv-label">{t("detail.acuCadence")}</div>
            <div className="text-sm">{t("detail.perWeek", { n: plan.acupuncture_cadence })}</div>
          </div>
          {formula && (
            <div>
              <div className="lgv-label">{t("detail.herbCadence")}</div>
              <div className="text-sm">{t("detail.perDays", { n: plan.herb_cadence_days })}</div>
            </div>
          )}
        </div>
        {due.due > 0 && (
          <div
            className="flex items-center justify-between rounded p-2 lgv-sunk"
            data-testid="plan-adherence"
          >
            <span className="text-sm">{t("detail.adherence", { done: due.done, due: due.due })}</span>
            <span
              className="lgv-chip"
              style={
                due.pct >= 80
                  ? { background: "var(--status-success-bg)", color: "var(--status-success)" }
                  : { background: "var(--status-warn-bg)", color: "var(--status-warn)" }
              }
            >
              {due.pct}%
            </span>
          </div>
        )}
        <div className="grid grid-cols-2 gap-2">
          <button type="button" className="lgv-btn lgv-btn-ghost" onClick={onEdit}>
            {t("detail.editPlan")}
          </button>
          <Link to={newVisit} className="lgv-btn lgv-btn-primary text-center">
            {t("detail.newFollowUp")}
          </Link>
        </div>
      </div>
    </Card>
  );
}
