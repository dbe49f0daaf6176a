import { useId, useState } from "react";
import {
  getPatient,
  listPlanSessions,
  updatePatient,
  updateTreatmentPlan,
  type Patient,
  type PlanSession,
  type TreatmentPlan,
  type TreatmentPlanUpdate,
} from "../host";
import { useI18n } from "../i18n";
import { failureText } from "../lib/failureText";
import { lengthFromInput, lengthTooLong } from "../lib/sessionDefaults";
import { Dialog, DialogTitle, Notice } from "../ui";
import { PlanContentEditor, TimeLengthFields, type DetailKind } from "../plans";
import type { PlanAcupoints, PlanFormula } from "../records";
import { planDialogSlot, readPlanAcupoints, readPlanFormula } from "./detailRules";
import { insurerLabel, planLabel, type InsurancePlan, type Insurer } from "./insurers";

const ACU_CADENCES = [1, 2, 3, 4, 5];
const HERB_CADENCES = [5, 7, 10, 14];

export interface PlanEditValues {
  formula: PlanFormula | null;
  acupoints: PlanAcupoints | null;
  time: string;
  length: string;
  acupunctureCadence: number;
  herbCadenceDays: number;
  notes: string;
}

/**
 * The plan update the dialog sends. The session time and length go only when they were changed here:
 * sending them moves every open acupuncture session, which would undo times set one by one in the day
 * dialog whenever only a note or the insurer was edited.
 */
export function buildPlanUpdate(
  planId: string,
  v: PlanEditValues,
  initial: { time: string; length: number },
): TreatmentPlanUpdate {
  const data: TreatmentPlanUpdate = {
    id: planId,
    acupuncture_cadence: v.acupunctureCadence,
    herb_cadence_days: v.herbCadenceDays,
  };
  if (v.formula) data.formula_json = JSON.stringify(v.formula);
  if (v.acupoints) data.acupoints_json = JSON.stringify(v.acupoints);
  if (v.notes !== "") data.notes = v.notes;
  if (v.time !== initial.time) data.session_time = v.time;
  const length = lengthFromInput(v.length);
  if (length !== initial.length) data.session_duration_min = length;
  return data;
}

export interface PlanEditDialogProps {
  plan: TreatmentPlan;
  sessions: readonly PlanSession[];
  patientId: string;
  insurers: readonly Insurer[];
  insurancePlans: readonly InsurancePlan[];
  insurerId: string;
  insurancePlanId: string;
  onInsurerChange: (id: string) => void;
  onInsurancePlanChange: (id: string) => void;
  onShowDetail: (kind: DetailKind, name: string) => void;
  /** Each step's answer as it comes, so steps done before a failure stay shown. */
  onPlan: (plan: TreatmentPlan) => void;
  onPatient: (patient: Patient | null) => void;
  onSessions: (sessions: PlanSession[]) => void;
  onClose: () => void;
}

export function PlanEditDialog(props: PlanEditDialogProps) {
  const { plan, sessions, patientId, insurers, insurancePlans, insurerId, insurancePlanId } = props;
  const { t } = useI18n();
  const id = useId();
  const [initial] = useState(() => planDialogSlot(sessions));
  const [values, setValues] = useState<PlanEditValues>(() => ({
    formula: readPlanFormula(plan.formula_json),
    acupoints: readPlanAcupoints(plan.acupoints_json),
    time: initial.time,
    length: String(initial.length),
    acupunctureCadence: plan.acupuncture_cadence,
    herbCadenceDays: plan.herb_cadence_days,
    notes: plan.notes ?? "",
  }));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");
  const set = <K extends keyof PlanEditValues>(key: K, value: PlanEditValues[K]) =>
    setValues((v) => ({ ...v, [key]: value }));

  async function save() {
    if (lengthTooLong(lengthFromInput(values.length))) return setError(t("schedule.lengthTooLong"));
    setSaving(true);
    setError("");
    try {
      const updated = await updateTreatmentPlan(buildPlanUpdate(plan.id, values, initial));
      props.onPlan(updated);
      const insurance: { insurance_id?: string; insurance_plan_id?: string } = {};
      if (insurerId) insurance.insurance_id = insurerId;
      if (insurancePlanId) insurance.insurance_plan_id = insurancePlanId;
      await updatePatient(patientId, insurance);
      props.onPatient(await getPatient(patientId));
      props.onSessions(await listPlanSessions(updated.id));
    } catch (e) {
      console.error("Failed to update plan:", e);
      setError(failureText(e, "Error"));
      setSaving(false);
      return;
    }
    setSaving(false);
    props.onClose();
  }

  return (
    <Dialog
      onClose={() => {
        // Not while saving: a failure must still find its dialog open to show the message.
        if (!saving) props.onClose();
      }}
      closeOnBackdrop={false}
      backdrop="dim"
      bare
      className="overflow-y-auto rounded-lg flex flex-col gap-4 p-6"
      style={{ maxWidth: "48rem", maxHeight: "85vh", background: "var(--bg-card)" }}
      cardTestId="plan-edit-dialog"
    >
      <DialogTitle className="text-lg font-semibold">{t("detail.editPlanTitle")}</DialogTitle>
      {error && (
        <Notice tone="danger" className="p-2 whitespace-pre-wrap">
          {error}
        </Notice>
      )}
      <div className="rounded p-3 flex flex-col gap-2 lgv-sunk">
        <div className="text-sm font-semibold text-(--accent-seal)">{t("detail.editSchedule")}</div>
        <div className="flex flex-wrap gap-4 items-end">
          <TimeLengthFields
            inline
            name="plan"
            time={values.time}
            length={values.length}
            onTime={(v) => set("time", v)}
            onLength={(v) => set("length", v)}
          />
          <label className="flex flex-col gap-1" htmlFor={`${id}-acu`}>
            <span className="lgv-label">{t("detail.acuCadence")}</span>
            <select
              id={`${id}-acu`}
              name="plan-acu-cadence"
              className="lgv-input"
              value={values.acupunctureCadence}
              onChange={(e) => set("acupunctureCadence", Number(e.target.value))}
            >
              {ACU_CADENCES.map((n) => (
                <option key={n} value={n}>
                  {n}×/{t("detail.week")}
                </option>
              ))}
            </select>
          </label>
          {values.formula && (
            <label className="flex flex-col gap-1" htmlFor={`${id}-herb`}>
              <span className="lgv-label">{t("detail.herbCadence")}</span>
              <select
                id={`${id}-herb`}
                name="plan-herb-cadence"
                className="lgv-input"
                value={values.herbCadenceDays}
                onChange={(e) => set("herbCadenceDays", Number(e.target.value))}
              >
                {HERB_CADENCES.map((n) => (
                  <option key={n} value={n}>
                    {n} {t("detail.days")}
                  </option>
                ))}
              </select>
            </label>
          )}
        </div>
      </div>
      {insurers.length > 0 && (
        <div className="flex flex-col gap-2">
          <div className="text-sm font-semibold">{t("billing.insurer")}</div>
          <div className="flex flex-wrap gap-4">
            <select
              aria-label={t("billing.insurer")}
              name="plan-insurer"
              className="lgv-input"
              value={insurerId}
              onChange={(e) => props.onInsurerChange(e.target.value)}
            >
              <option value="">{t("billing.noInsurer")}</option>
              {insurers.map((i) => (
                <option key={i.id} value={i.id}>
                  {insurerLabel(i)}
                </option>
              ))}
            </select>
            {insurancePlans.length > 0 && (
              <label className="flex items-center gap-2" htmlFor={`${id}-insplan`}>
                <span className="lgv-label">{t("billing.selectPlan")}</span>
                <select
                  id={`${id}-insplan`}
                  name="plan-insurance-plan"
                  className="lgv-input"
                  value={insurancePlanId}
                  onChange={(e) => props.onInsurancePlanChange(e.target.value)}
                >
                  <option value="">—</option>
                  {insurancePlans.map((p) => (
                    <option key={p.id} value={p.id}>
                      {planLabel(p)}
                    </option>
                  ))}
                </select>
              </label>
            )}
          </div>
        </div>
      )}
      <PlanContentEditor
        formula={values.formula}
        acupoints={values.acupoints}
        onFormulaChange={(f) => set("formula", f)}
        onAcupointsChange={(a) => set("acupoints", a)}
        onShowDetail={props.onShowDetail}
      />
      <label className="flex flex-col gap-1" htmlFor={`${id}-notes`}>
        <span className="lgv-label">{t("detail.planNotes")}</span>
        <textarea
          id={`${id}-notes`}
          name="plan-notes"
          rows={2}
          className="lgv-input"
          placeholder={t("detail.planNotesPlaceholder")}
          value={values.notes}
          onChange={(e) => set("notes", e.target.value)}
        />
      </label>
      <div className="flex justify-end gap-2 pt-3 lgv-rule-top">
        <button type="button" className="lgv-btn lgv-btn-ghost" onClick={props.onClose}>
          {t("common.cancel")}
        </button>
        <button
          type="button"
          className="lgv-btn lgv-btn-primary"
          disabled={saving}
          onClick={() => void save()}
          data-testid="plan-save"
        >
          {saving ? t("common.loading") : t("common.save")}
        </button>
      </div>
    </Dialog>
  );
}
