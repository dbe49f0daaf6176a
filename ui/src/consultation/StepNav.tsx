import { useI18n } from "../i18n";

interface Props {
  onBack?: () => void;
  onNext?: () => void;
  nextDisabled?: boolean;
}

/** Back and Next buttons under a step. */
export function StepNav({ onBack, onNext, nextDisabled }: Props) {
  const { t } = useI18n();
  return (
    <div className="flex justify-between pt-2">
      {onBack ? (
        <button type="button" className="lgv-btn lgv-btn-ghost" onClick={onBack}>
          {t("consult.prev")}
        </button>
      ) : (
        <span />
      )}
      {onNext && (
        <button type="button" className="lgv-btn lgv-btn-primary" onClick={onNext} disabled={nextDisabled}>
          {t("consult.next")}
        </button>
      )}
    </div>
  );
}
