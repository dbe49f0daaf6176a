import { useI18n } from "../i18n";
import { NumberField } from "../layout";
import { slotLength } from "./rules";
import { insurerLabel, planLabel, type InsurancePlan, type Insurer } from "../patients";

interface Props {
  date: string;
  onDate: (date: string) => void;
  time: string;
  onTime: (time: string) => void;
  lengthText: string;
  onLength: (text: string) => void;
  insurers: Insurer[];
  insurerId: string;
  onInsurer: (id: string) => void;
  plans: InsurancePlan[];
  planId: string;
  onPlan: (id: string) => void;
}

/** The appointment slot of the visit, with its insurer and plan. */
export function SlotBar(p: Props) {
  const { t } = useI18n();
  return (
    <div className="lgv-card p-3 flex flex-wrap items-end gap-3 text-sm" data-testid="slot-bar">
      <span className="lgv-label flex items-center gap-1 text-(--accent-seal)">
        <svg
          width="14"
          height="14"
          viewBox="0 0 16 16"
          fill="none"
          stroke="currentColor"
          strokeWidth="1.5"
          aria-hidden
        >
          <rect x="2" y="3" width="12" height="11" rx="1.5" />
          <path d="M2 6.5h12M5 1.5v3M11 1.5v3" />
        </svg>
        {t("consult.schedule.title")}
      </span>
      <label className="flex flex-col gap-1">
        <span className="lgv-label">{t("consult.schedule.date")}</span>
        <input
          type="date"
          className="lgv-input"
          name="visit-date"
          value={p.date}
          onChange={(e) => p.onDate(e.target.value)}
        />
      </label>
      <label className="flex flex-col gap-1">
        <span className="lgv-label">{t("consult.schedule.time")}</span>
        <input
          type="time"
          className="lgv-input"
          name="visit-time"
          value={p.time}
          onChange={(e) => p.onTime(e.target.value)}
        />
      </label>
      <label className="flex flex-col gap-1">
        <span className="lgv-label">{t("consult.schedule.duration")}</span>
        <span className="flex items-center gap-1">
          <NumberField
            className="lgv-input"
            style={{ width: 80 }}
            name="visit-length"
            min={15}
            max={180}
            step={15}
            value={slotLength(p.lengthText)}
            read={slotLength}
            onValue={(_, text) => p.onLength(text)}
            emptyStays
          />
          {t("consult.schedule.minutes")}
        </span>
      </label>
      {p.insurers.length > 0 && (
        <label className="flex flex-col gap-1">
          <span className="lgv-label">{t("billing.insurer")}</span>
          <select
            className="lgv-input"
            style={{ width: "auto", minWidth: "10rem" }}
            name="visit-insurer"
            value={p.insurerId}
            onChange={(e) => p.onInsurer(e.target.value)}
          >
            <option value="">{t("billing.noInsurer")}</option>
            {p.insurers.map((i) => (
              <option key={i.id} value={i.id}>
                {insurerLabel(i)}
              </option>
            ))}
          </select>
        </label>
      )}
      {p.insurers.length > 0 && p.plans.length > 0 && (
        <label className="flex flex-col gap-1">
          <span className="lgv-label">{t("billing.selectPlan")}</span>
          <select
            className="lgv-input"
            style={{ width: "auto", minWidth: "10rem" }}
            name="visit-plan"
            value={p.planId}
            onChange={(e) => p.onPlan(e.target.value)}
          >
            <option value="">—</option>
            {p.plans.map((pl) => (
              <option key={pl.id} value={pl.id}>
                {planLabel(pl)}
              </option>
            ))}
          </select>
        </label>
      )}
    </div>
  );
}
