import { useState } from "react";
import { useI18n } from "../i18n";
import { StepNav } from "./StepNav";

interface Props {
  symptoms: string[];
  onSymptoms: (symptoms: string[]) => void;
  onBack: () => void;
  onNext: () => void;
}

export function SymptomsStep({ symptoms, onSymptoms, onBack, onNext }: Props) {
  const { t } = useI18n();
  const [draft, setDraft] = useState("");
  const add = () => {
    const text = draft.trim();
    if (text === "") return;
    onSymptoms([...symptoms, text]);
    setDraft("");
  };
  return (
    <div className="flex flex-col gap-3">
      <div className="flex gap-2">
        <input
          className="lgv-input"
          name="symptom"
          aria-label={t("consult.step.symptoms")}
          placeholder={t("consult.symptoms.placeholder")}
          value={draft}
          onChange={(e) => setDraft(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === "Enter") {
              e.preventDefault();
              add();
            }
          }}
        />
        <button type="button" className="lgv-btn lgv-btn-ink" onClick={add}>
          {t("consult.symptoms.add")}
        </button>
      </div>
      <div className="flex flex-wrap gap-2" data-testid="symptom-chips">
        {symptoms.map((s, i) => (
          <span
            key={`${s}-${i}`}
            className="inline-flex items-center gap-1 rounded-full px-3 py-1 text-sm lgv-success-tint"
          >
            {s}
            <button
              type="button"
              aria-label={`× ${s}`}
              className="rounded-full w-4 h-4 leading-none"
              onClick={() => onSymptoms(symptoms.filter((_, j) => j !== i))}
            >
              ×
            </button>
          </span>
        ))}
      </div>
      <StepNav onBack={onBack} onNext={onNext} />
    </div>
  );
}
