import { useId } from "react";
import { useI18n } from "../i18n";
import { pulsePositionLabel, pulseQualityLabel } from "./labels";
import { hasQuality } from "./rules";
import { StepNav } from "./StepNav";
import { HANDS, PULSE_POSITIONS, PULSE_QUALITIES, type Hand, type PulseSelection } from "./types";
import { ChoiceGroup } from "../ui";

interface Props {
  pulse: PulseSelection;
  onRate: (rate: string) => void;
  onToggleQuality: (value: string) => void;
  hand: Hand;
  onHand: (hand: Hand) => void;
  positions: Record<string, string>;
  onPosition: (key: string, value: string) => void;
  onBack: () => void;
  onNext: () => void;
}

export function PulseStep(p: Props) {
  const { t } = useI18n();
  const id = useId();
  return (
    <div className="flex flex-col gap-3">
      <ChoiceGroup
        choices={HANDS.map((h) => ({
          value: h,
          label: h === "left" ? t("consult.pulse.leftHand") : t("consult.pulse.rightHand"),
        }))}
        value={p.hand}
        onChange={p.onHand}
      />
      <div className="grid grid-cols-3 gap-2">
        {PULSE_POSITIONS.map((pos) => {
          const key = `${p.hand}-${pos}`;
          return (
            <div key={key} className="lgv-card p-2 flex flex-col gap-1">
              <label className="lgv-heading-seal" htmlFor={`${id}-${key}`}>
                {pulsePositionLabel(t, pos)}
              </label>
              <select
                id={`${id}-${key}`}
                className="lgv-input"
                name={`pulse-${key}`}
                value={p.positions[key] ?? ""}
                onChange={(e) => p.onPosition(key, e.target.value)}
              >
                <option value="">{t("consult.pulse.selectQuality")}</option>
                {PULSE_QUALITIES.map((q) => (
                  <option key={q} value={q}>
                    {pulseQualityLabel(t, q)}
                  </option>
                ))}
              </select>
            </div>
          );
        })}
      </div>
      <label className="flex flex-col gap-1">
        <span className="lgv-label">{t("consult.pulse.rate")}</span>
        <input
          className="lgv-input"
          name="pulse-rate"
          placeholder={t("consult.pulse.ratePlaceholder")}
          value={p.pulse.rate}
          onChange={(e) => p.onRate(e.target.value)}
        />
      </label>
      <div className="flex flex-col gap-1">
        <span className="lgv-label" id={`${id}-quality`}>
          {t("consult.pulse.quality")}
        </span>
        <div className="flex flex-wrap gap-1" role="group" aria-labelledby={`${id}-quality`}>
          {PULSE_QUALITIES.map((q) => {
            const selected = hasQuality(p.pulse.quality, q);
            return (
              <button
                key={q}
                type="button"
                aria-pressed={selected}
                className="rounded-full px-3 py-1 text-xs lgv-choice"
                onClick={() => p.onToggleQuality(q)}
                data-testid={`pulse-quality-${q}`}
              >
                {pulseQualityLabel(t, q)}
              </button>
            );
          })}
        </div>
      </div>
      <StepNav onBack={p.onBack} onNext={p.onNext} />
    </div>
  );
}
