import { useI18n } from "../i18n";
import { qualitiesLabel } from "../records";
import { tongueLabel } from "./labels";
import { complaintSummary } from "./rules";
import type { PulseSelection, TongueSelection } from "./types";

interface Props {
  step: number;
  complaint: string;
  symptoms: string[];
  tongue: TongueSelection;
  pulse: PulseSelection;
}

function Row({ label, value }: { label: string; value: string }) {
  return (
    <div className="rounded px-3 py-1.5 text-xs lgv-sunk">
      <b>{label}</b>
      {value}
    </div>
  );
}

/** What was entered on the earlier steps. */
export function SummaryRows({ step, complaint, symptoms, tongue, pulse }: Props) {
  const { t, locale } = useI18n();
  const tongueText = [
    tongue.color && tongueLabel(t, locale, "color", tongue.color),
    tongue.coating && tongueLabel(t, locale, "coating", tongue.coating),
    tongue.shape && tongueLabel(t, locale, "shape", tongue.shape),
  ]
    .filter(Boolean)
    .join(" · ");
  return (
    <div className="flex flex-col gap-1" data-testid="summary-rows">
      {step >= 1 && complaint !== "" && (
        <Row label={t("consult.summary.chief")} value={complaintSummary(complaint)} />
      )}
      {step >= 2 && symptoms.length > 0 && (
        <Row label={t("consult.summary.symptoms")} value={symptoms.join(" · ")} />
      )}
      {step >= 3 && tongue.color !== "" && <Row label={t("consult.summary.tongue")} value={tongueText} />}
      {step >= 4 && pulse.quality !== "" && (
        <Row label={t("consult.summary.pulse")} value={qualitiesLabel(locale, pulse.quality)} />
      )}
    </div>
  );
}
