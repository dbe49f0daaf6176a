import { useI18n } from "../../i18n";
import { Dialog, DialogTitle } from "../../ui";

/** Asks before a new refinement overwrites the edited English texts; Esc and the backdrop cancel. */
export function RefineDialog({ onConfirm, onCancel }: { onConfirm: () => void; onCancel: () => void }) {
  const { t } = useI18n();
  return (
    <Dialog
      onClose={onCancel}
      backdrop="dim"
      bare
      className="rounded-lg p-5"
      style={{ background: "var(--bg-card)", border: "1px solid var(--border-soft)", maxWidth: "24rem" }}
    >
      <DialogTitle className="font-semibold">{t("report.confirmReRefine")}</DialogTitle>
      <p className="mt-2 text-sm">{t("report.confirmReRefineDesc")}</p>
      <div className="mt-4 flex justify-end gap-2">
        <button type="button" className="lgv-btn lgv-btn-ghost" onClick={onCancel}>
          {t("common.cancel")}
        </button>
        <button type="button" className="lgv-btn lgv-btn-primary" onClick={onConfirm}>
          {t("common.confirm")}
        </button>
      </div>
    </Dialog>
  );
}
