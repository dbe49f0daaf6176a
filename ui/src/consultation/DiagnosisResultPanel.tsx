import { useEffect, useMemo, useRef, useState } from "react";
import { Link } from "react-router";
import { createTreatmentPlan, getClinicProfile, updateVisitBilling } from "../host";
import { useI18n } from "../i18n";
import { lengthTooLong } from "../lib/sessionDefaults";
import { KnowledgeDetailModal, type KnowledgeKind } from "../knowledge";
import { localDateKey } from "../lib/dates";
import { PlanContentEditor, PlanScheduleEditor, type PlanScheduleValue } from "../plans";
import type { PlanAcupoints, PlanFormula } from "../records";
import { BillingCodeConfirm } from "./BillingCodeConfirm";
import { parseDefaultCpt, type CptCode, type Icd10Code } from "./billing";
import { byLocale } from "./language";
import { acupointProposal, formulaProposal } from "./proposal";
import { CitationsCard, PatternsCard, SafetyBox, TitledCard } from "./ResultCards";
import type { ConsultPatient, DiagnosisResult } from "./types";
import { failureText } from "../lib/failureText";
import { useLoad } from "../lib/useLoad";
import { DEFAULT_SESSION_MIN } from "../lib/sessionDefaults";
import { Notice } from "../ui";

export interface DiagnosisResultPanelProps {
  result: DiagnosisResult;
  saved: boolean;
  patient: ConsultPatient | null;
  visitId: string | null;
  visitTime: string | null;
  visitDurationMin: number | null;
  onNewConsultation: () => void;
}

/** The AI diagnosis beside the consultation: codes confirmed into the visit and the plan activated. */
export function DiagnosisResultPanel(props: DiagnosisResultPanelProps) {
  const { result, saved, patient, visitId, visitTime, visitDurationMin, onNewConsultation } = props;
  const { t, locale } = useI18n();

  const [codesConfirmed, setCodesConfirmed] = useState(false);
  const [billingError, setBillingError] = useState("");
  const [formula, setFormula] = useState<PlanFormula | null>(() => formulaProposal(result, locale));
  const [acupoints, setAcupoints] = useState<PlanAcupoints | null>(() => acupointProposal(result, locale));
  const [schedule, setSchedule] = useState<PlanScheduleValue>(() => ({
    startedOn: localDateKey(),
    weeks: 4,
    acupunctureCadence: 2,
    herbCadenceDays: 7,
  }));
  const [activating, setActivating] = useState(false);
  const [activationError, setActivationError] = useState("");
  const [activated, setActivated] = useState(false);
  const [detail, setDetail] = useState<{ kind: KnowledgeKind; name: string } | null>(null);

  // The proposals follow the interface language only until the practitioner edits them or activates the
  // plan: a language switch must not throw away edits or invite a second, superseding activation.
  const edited = useRef(false);
  const builtFor = useRef({ result, locale });
  useEffect(() => {
    if (builtFor.current.result === result && builtFor.current.locale === locale) return;
    const newResult = builtFor.current.result !== result;
    builtFor.current = { result, locale };
    if (!newResult && (edited.current || activated)) return;
    edited.current = false;
    setFormula(formulaProposal(result, locale));
    setAcupoints(acupointProposal(result, locale));
    if (newResult) {
      setCodesConfirmed(false);
      setActivated(false);
    }
  }, [result, locale, activated]);

  // Unreadable, missing or failed defaults are empty; fees then start at 0.
  const profile = useLoad(() => getClinicProfile(), []);
  const defaults = useMemo<CptCode[] | null>(() => {
    if (profile.status === "loading") return null;
    return profile.status === "ready" ? parseDefaultCpt(profile.data?.default_cpt_codes) : [];
  }, [profile.status, profile.data]);

  const confirmCodes = async (icd10: Icd10Code[], cpt: CptCode[]) => {
    setBillingError("");
    if (visitId) {
      try {
        await updateVisitBilling(visitId, {
          icd10_codes: JSON.stringify(icd10),
          cpt_codes: JSON.stringify(cpt),
        });
      } catch (err) {
        setBillingError(failureText(err, String(err)));
        throw err;
      }
    }
    setCodesConfirmed(true);
  };

  const activate = async () => {
    if (!patient || !visitId || activating) return;
    // Every session of the plan takes this length: one no session can have is refused, not stored.
    if (lengthTooLong(visitDurationMin)) return setActivationError(t("schedule.lengthTooLong"));
    setActivating(true);
    setActivationError("");
    try {
      await createTreatmentPlan({
        patient_id: patient.id,
        created_visit_id: visitId,
        started_on: schedule.startedOn,
        weeks: schedule.weeks,
        ...(formula ? { formula_json: JSON.stringify(formula) } : {}),
        ...(acupoints ? { acupoints_json: JSON.stringify(acupoints) } : {}),
        acupuncture_cadence: schedule.acupunctureCadence,
        herb_cadence_days: schedule.herbCadenceDays,
        ...(visitTime ? { visit_time: visitTime } : {}),
        ...(visitDurationMin != null ? { visit_duration_min: visitDurationMin } : {}),
      });
      setActivated(true);
    } catch (err) {
      setActivationError(failureText(err, String(err)));
    } finally {
      setActivating(false);
    }
  };

  const patterns = Array.isArray(result.patterns) ? result.patterns : [];
  const warnings = Array.isArray(result.safety_warnings) ? result.safety_warnings : [];
  const citations = Array.isArray(result.citations) ? result.citations : [];
  const dietary = byLocale(locale, result.dietary_advice, result.dietary_advice_en);
  const patientLink = patient ? `/patients/detail?id=${encodeURIComponent(patient.id)}` : "";

  return (
    <aside
      className="shrink-0 overflow-y-auto"
      style={{ width: 560, background: "var(--bg-card)", borderLeft: "1px solid var(--border-hairline)" }}
      data-testid="diagnosis-panel"
    >
      {/* The column is not height-bound, so its cards keep their height and the aside scrolls. */}
      <div className="p-4 flex flex-col gap-3">
        <div className="flex items-center justify-between">
          <h3 className="font-semibold font-(family-name:--font-serif)">{t("diagnosis.title")}</h3>
          <div className="flex items-center gap-2">
            {saved && <span className="lgv-chip lgv-chip-success">{t("diagnosis.saved")}</span>}
            <button type="button" className="lgv-btn lgv-btn-ghost" onClick={onNewConsultation}>
              {t("diagnosis.new")}
            </button>
          </div>
        </div>

        {patient && (
          <div className="text-sm">
            {t("diagnosis.patient")}
            <Link to={patientLink} className="underline">
              <bdi>{patient.name}</bdi>
            </Link>
          </div>
        )}

        <PatternsCard patterns={patterns} />

        {result.insurance_codes &&
          (codesConfirmed ? (
            <div className="rounded p-3 text-sm lgv-success-tint" data-testid="billing-confirmed">
              ✓ {t("billing.confirmed")}
            </div>
          ) : (
            <TitledCard title={t("billing.codes")}>
              {defaults === null ? (
                <p className="text-sm">{t("common.loading")}</p>
              ) : (
                <BillingCodeConfirm
                  codes={result.insurance_codes}
                  defaults={defaults}
                  onConfirm={confirmCodes}
                  canConfirm={patient === null || visitId !== null}
                />
              )}
              {billingError && (
                <Notice tone="danger" className="p-2 text-xs">
                  {billingError}
                </Notice>
              )}
            </TitledCard>
          ))}

        {patient && visitId && !activated && (
          <div className="flex flex-col gap-3" data-testid="plan-section">
            <h3 className="font-semibold font-(family-name:--font-serif)">{t("diagnosis.plan")}</h3>
            <PlanContentEditor
              formula={formula}
              acupoints={acupoints}
              onFormulaChange={(f) => {
                edited.current = true;
                setFormula(f);
              }}
              onAcupointsChange={(a) => {
                edited.current = true;
                setAcupoints(a);
              }}
              onShowDetail={(kind, name) => setDetail({ kind, name })}
            />
            <div className="lgv-card p-3 flex flex-col gap-3">
              {visitTime && (
                <div className="flex items-center gap-1 text-xs text-(--text-secondary)">
                  <svg
                    width="12"
                    height="12"
                    viewBox="0 0 16 16"
                    fill="none"
                    stroke="currentColor"
                    strokeWidth="1.5"
                    aria-hidden
                  >
                    <circle cx="8" cy="8" r="6.5" />
                    <path d="M8 4.5V8l2.5 1.5" />
                  </svg>
                  {t("plan.slotHint", { time: visitTime, duration: visitDurationMin ?? DEFAULT_SESSION_MIN })}
                </div>
              )}
              {/* A formula is sent whenever one is proposed, even with no herbs left, and the host then
                schedules its refills, so the preview shows them for any formula. */}
              <PlanScheduleEditor value={schedule} onChange={setSchedule} hasFormula={formula !== null} />
              {activationError && (
                <Notice tone="danger" className="p-2 text-xs">
                  {activationError}
                </Notice>
              )}
              <button
                type="button"
                className="lgv-btn lgv-btn-primary w-full"
                disabled={activating || (formula === null && acupoints === null)}
                onClick={() => void activate()}
                data-testid="plan-activate"
              >
                {activating ? t("plan.activating") : t("plan.start")}
              </button>
            </div>
          </div>
        )}

        {activated && patient && (
          <div
            className="rounded p-3 text-center text-sm flex flex-col gap-1 lgv-success-tint"
            data-testid="plan-activated"
          >
            <span>✓ {t("plan.activated")}</span>
            <Link to={patientLink} className="underline">
              {t("plan.viewPatient")}
            </Link>
          </div>
        )}

        {warnings.length > 0 && <SafetyBox warnings={warnings} />}

        {dietary && (
          <TitledCard title={t("diagnosis.dietary")}>
            <p className="text-sm">{dietary}</p>
          </TitledCard>
        )}

        {citations.length > 0 && <CitationsCard citations={citations} />}

        {detail && (
          <KnowledgeDetailModal kind={detail.kind} name={detail.name} onClose={() => setDetail(null)} />
        )}
      </div>
    </aside>
  );
}
