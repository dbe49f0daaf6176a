import type { ReactNode } from "react";
import { useI18n } from "../i18n";
import { Dialog, DialogTitle } from "../ui";

export interface ConfirmDialogProps {
  message: ReactNode;
  onConfirm: () => void;
  onCancel: () => void;
  danger?: boolean;
}

export function ConfirmDialog({ message, onConfirm, onCancel, danger = false }: ConfirmDialogProps) {
  const { t } = useI18n();
  return (
    <Dialog onClose={onCancel} layer="confirm" style={{ padding: "1.25rem", maxWidth: "24rem" }}>
      <DialogTitle
        as="div"
        className="lgv-text"
        style={{ fontSize: "0.875rem", color: "var(--text-primary)" }}
      >
        {message}
      </DialogTitle>
      <div className="flex justify-end gap-2 mt-4">
        <button type="button" className="lgv-btn lgv-btn-ghost" onClick={onCancel}>
          {t("common.cancel")}
        </button>
        <button
          type="button"
          className="lgv-btn"
          style={{
            color: "var(--text-on-dark)",
            background: danger ? "var(--status-danger)" : "var(--accent-seal)",
          }}
          onClick={onConfirm}
        >
          {t("common.confirm")}
        </button>
      </div>
    </Dialog>
  );
}
