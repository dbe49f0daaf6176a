import { useId } from "react";
import { useI18n } from "../../i18n";
import { useEscapeKey } from "../../lib/useEscapeKey";

/** Asks before a new refinement overwrites the edited English texts; Esc and the backdrop cancel. */
export function RefineDialog({ onConfirm, onCancel }: { onConfirm: () => void; onCancel: () => void }) {
  const { t } = useI18n();
  const id = useId();
  useEscapeKey(onCancel);
  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-labelledby={`${id}-title`}
      className="fixed inset-0 flex items-center justify-center"
      style={{ zIndex: 50, background: "rgba(0,0,0,0.5)" }}
      onClick={(e) => {
        if (e.target === e.currentTarget) onCancel();
      }}
    >
      <div className="rounded-lg p-5" style={{ background: "var(--bg-card)", border: "1px solid var(--border-soft)", maxWidth: "24rem" }}>
        <h2 id={`${id}-title`} className="font-semibold">
          {t("report.confirmReRefine")}
        </h2>
        <p className="mt-2 text-sm">{t("report.confirmReRefineDesc")}</p>
        <div className="mt-4 flex justify-end gap-2">
          <button type="button" className="lgv-btn lgv-btn-ghost" onClick={onCancel}>
            {t("common.cancel")}
          </button>
          <button type="button" className="lgv-btn lgv-btn-primary" onClick={onConfirm}>
            {t("common.confirm")}
          </button>
        </div>
      </div>
    </div>
  );
}
