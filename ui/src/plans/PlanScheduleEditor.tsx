import { useId, useMemo, useState } from "react";
import { useI18n } from "../i18n";
import { previewSchedule } from "./schedule";
import type { PlanScheduleValue } from "./types";
import { ChoiceGroup } from "../ui";

const WEEK_OPTIONS = [2, 4, 6, 8];
const CADENCE_OPTIONS = [1, 2, 3];
const REFILL_OPTIONS = [
  { days: 7, key: "plan.weekly" },
  { days: 14, key: "plan.biweekly" },
  { days: 28, key: "plan.monthly" },
];

interface Props {
  value: PlanScheduleValue;
  onChange: (value: PlanScheduleValue) => void;
  hasFormula?: boolean;
}

/** Start, length and cadences of a new plan, with the session dates the host will generate for it. */
export function PlanScheduleEditor({ value, onChange, hasFormula = true }: Props) {
  const { t } = useI18n();
  const [showDates, setShowDates] = useState(false);
  const id = useId();
  const preview = useMemo(() => previewSchedule(value, hasFormula), [value, hasFormula]);
  const set = (patch: Partial<PlanScheduleValue>) => onChange({ ...value, ...patch });
  const acuHeading = t("diagnosis.acupoints").replace("推荐", "").replace("Recommended ", "");

  return (
    <div className="flex flex-col gap-3 text-sm" data-testid="plan-schedule-editor">
      <div className="grid grid-cols-2 gap-3">
        <label className="flex flex-col gap-1">
          <span className="lgv-label">{t("plan.startDate")}</span>
          <input
            type="date"
            className="lgv-input"
            name="plan-start"
            value={value.startedOn}
            onChange={(e) => set({ startedOn: e.target.value })}
          />
        </label>
        <label className="flex flex-col gap-1">
          <span className="lgv-label">{t("plan.length")}</span>
          <select
            className="lgv-input"
            name="plan-weeks"
            value={value.weeks}
            onChange={(e) => set({ weeks: Number(e.target.value) })}
          >
            {WEEK_OPTIONS.map((w) => (
              <option key={w} value={w}>
                {w} {t("plan.weeks")}
              </option>
            ))}
          </select>
        </label>
      </div>

      <div className="flex flex-col gap-1">
        <span className="lgv-label" id={`${id}-acu`}>
          {t("plan.acuFreq")}
        </span>
        <ChoiceGroup
          labelledBy={`${id}-acu`}
          buttonClassName="flex-1"
          choices={CADENCE_OPTIONS.map((n) => ({ value: n, label: t("detail.perWeek", { n }) }))}
          value={value.acupunctureCadence}
          onChange={(n) => set({ acupunctureCadence: n })}
        />
      </div>

      {hasFormula && (
        <div className="flex flex-col gap-1">
          <span className="lgv-label" id={`${id}-herb`}>
            {t("plan.herbFreq")}
          </span>
          <ChoiceGroup
            labelledBy={`${id}-herb`}
            buttonClassName="flex-1"
            choices={REFILL_OPTIONS.map((o) => ({ value: o.days, label: t(o.key) }))}
            value={value.herbCadenceDays}
            onChange={(days) => set({ herbCadenceDays: days })}
          />
        </div>
      )}

      <div className="rounded-lg p-3 flex flex-col gap-1 lgv-sunk" data-testid="plan-summary">
        <div className="flex justify-between">
          <span className="text-(--text-secondary)">{t("plan.countAcu")}</span>
          <span className="text-(--text-primary)" data-testid="plan-count-acu">
            {preview.acupuncture.length}
          </span>
        </div>
        {hasFormula && (
          <div className="flex justify-between">
            <span className="text-(--text-secondary)">{t("plan.countHerb")}</span>
            <span className="text-(--text-primary)" data-testid="plan-count-herb">
              {preview.refills.length}
            </span>
          </div>
        )}
        <div className="flex justify-between">
          <span className="text-(--text-secondary)">{t("plan.endDate")}</span>
          <span className="text-(--text-primary)" data-testid="plan-end-date">
            {preview.endsOn || "—"}
          </span>
        </div>
        <button
          type="button"
          className="self-start underline text-xs lgv-faint"
          onClick={() => setShowDates((s) => !s)}
        >
          {showDates ? t("plan.hideDates") : t("plan.previewDates")}
        </button>
        {showDates && (
          <div
            className={`grid gap-3 text-xs ${hasFormula ? "grid-cols-2" : "grid-cols-1"}`}
            data-testid="plan-dates"
          >
            <div>
              <div className="font-semibold mb-1 text-(--accent-seal)">{acuHeading}</div>
              {preview.acupuncture.map((d, i) => (
                <div key={`${d}-${i}`} className="text-(--text-primary)">
                  {d}
                </div>
              ))}
            </div>
            {hasFormula && (
              <div>
                <div className="font-semibold mb-1 text-(--status-success)">{t("detail.herbCadence")}</div>
                {preview.refills.map((d) => (
                  <div key={d} className="text-(--text-primary)">
                    {d}
                  </div>
                ))}
              </div>
            )}
          </div>
        )}
      </div>
    </div>
  );
}
