import { useId } from "react";
import { useI18n } from "../i18n";
import { StepNav } from "./StepNav";

interface Props {
  complaint: string;
  onComplaint: (text: string) => void;
  pain: number | null;
  onPain: (pain: number) => void;
  onNext: () => void;
}

export function ComplaintStep({ complaint, onComplaint, pain, onPain, onNext }: Props) {
  const { t } = useI18n();
  const id = useId();
  return (
    <div className="flex flex-col gap-3">
      <textarea
        className="lgv-input"
        rows={4}
        name="chief-complaint"
        aria-label={t("consult.step.chief")}
        placeholder={t("consult.chief.placeholder")}
        value={complaint}
        onChange={(e) => onComplaint(e.target.value)}
      />
      <div className="flex flex-col gap-1">
        <label className="lgv-label" htmlFor={`${id}-pain`}>
          {t("consult.painPre")}
        </label>
        <div className="flex items-center gap-3 text-xs">
          <span className="text-(--text-secondary)">{t("consult.noPain")}</span>
          <input
            type="range"
            min={0}
            max={10}
            step={1}
            name="pain-pre"
            id={`${id}-pain`}
            className="flex-1"
            value={pain ?? 0}
            onChange={(e) => onPain(Number(e.target.value))}
          />
          <span className="text-(--text-secondary)">{t("consult.worstPain")}</span>
          <span
            className="font-semibold text-base w-6 text-center"
            style={{ color: pain !== null && pain > 6 ? "var(--status-danger)" : "var(--text-primary)" }}
            data-testid="pain-readout"
          >
            {pain === null ? "–" : pain}
          </span>
        </div>
      </div>
      <StepNav onNext={onNext} nextDisabled={complaint.trim() === ""} />
    </div>
  );
}
