import { useI18n } from "../i18n";

interface Props {
  duration: string;
  onDuration: (text: string) => void;
  past: string;
  onPast: (text: string) => void;
  pregnant: boolean;
  onPregnant: (value: boolean) => void;
  onBack: () => void;
  onSubmit: () => void;
  submitting: boolean;
  canSubmit: boolean;
}

export function HistoryStep(p: Props) {
  const { t } = useI18n();
  return (
    <div className="flex flex-col gap-3">
      <label className="flex flex-col gap-1">
        <span className="lgv-label">{t("consult.history.duration")}</span>
        <input
          className="lgv-input"
          name="duration"
          placeholder={t("consult.history.durationPlaceholder")}
          value={p.duration}
          onChange={(e) => p.onDuration(e.target.value)}
        />
      </label>
      <label className="flex flex-col gap-1">
        <span className="lgv-label">{t("consult.history.past")}</span>
        <textarea
          className="lgv-input"
          rows={3}
          name="past-history"
          placeholder={t("consult.history.pastPlaceholder")}
          value={p.past}
          onChange={(e) => p.onPast(e.target.value)}
        />
      </label>
      <label className="flex items-center gap-2 text-sm">
        <input
          type="checkbox"
          name="pregnant"
          checked={p.pregnant}
          onChange={(e) => p.onPregnant(e.target.checked)}
        />
        {t("consult.history.pregnant")}
      </label>
      <div className="flex justify-between pt-2">
        <button type="button" className="lgv-btn lgv-btn-ghost" onClick={p.onBack}>
          {t("consult.prev")}
        </button>
        <button
          type="button"
          className="lgv-btn lgv-btn-primary"
          onClick={p.onSubmit}
          disabled={p.submitting || !p.canSubmit}
          data-testid="consult-submit"
        >
          {p.submitting ? t("consult.loading") : t("consult.submit")}
        </button>
      </div>
    </div>
  );
}
