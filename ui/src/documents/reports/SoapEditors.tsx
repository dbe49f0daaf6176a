import { useId } from "react";
import { useI18n } from "../../i18n";
import { Card } from "../../layout";
import { SOAP_KEYS, type SoapTexts } from "./prefill";

const TITLES: Record<keyof SoapTexts, string> = {
  soapS: "Subjective (S)",
  soapO: "Objective (O)",
  soapA: "Assessment (A)",
  soapP: "Plan (P)",
};

export interface SoapEditorsProps {
  texts: SoapTexts;
  english: boolean;
  refinedAt: string | null;
  onChange: (key: keyof SoapTexts, text: string) => void;
}

export function SoapEditors({ texts, english, refinedAt, onChange }: SoapEditorsProps) {
  const { t } = useI18n();
  const id = useId();
  return (
    <div className="flex flex-col gap-4">
      {english && refinedAt ? (
        <p className="text-xs text-(--text-secondary)">
          {t("report.refinedAt")} {new Date(refinedAt).toLocaleString()}
        </p>
      ) : null}
      {SOAP_KEYS.map((key) => {
        const title = `${TITLES[key]}${english ? " — English" : ""}`;
        return (
          <Card key={key} title={<label htmlFor={`${id}-${key}`}>{title}</label>}>
            <textarea
              id={`${id}-${key}`}
              className="lgv-input"
              rows={4}
              value={texts[key]}
              onChange={(e) => onChange(key, e.target.value)}
            />
          </Card>
        );
      })}
    </div>
  );
}
