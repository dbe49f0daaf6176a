import type { ReactNode } from "react";
import { useI18n } from "../i18n";
import { useEscapeKey } from "../lib/useEscapeKey";

export interface ConfirmDialogProps {
  message: ReactNode;
  onConfirm: () => void;
  onCancel: () => void;
  danger?: boolean;
}

export function ConfirmDialog({ message, onConfirm, onCancel, danger = false }: ConfirmDialogProps) {
  const { t } = useI18n();
  useEscapeKey(onCancel);
  return (
    <div
      role="dialog"
      aria-modal="true"
      className="fixed inset-0 flex items-center justify-center"
      style={{ zIndex: 60, background: "rgba(42,31,23,0.6)", padding: "1rem" }}
      onClick={(e) => {
        if (e.target === e.currentTarget) onCancel();
      }}
    >
      <div className="lgv-card w-full" style={{ padding: "1.25rem", maxWidth: "24rem" }}>
        <div className="lgv-text" style={{ fontSize: "0.875rem", color: "var(--text-primary)" }}>
          {message}
        </div>
        <div className="flex justify-end gap-2 mt-4">
          <button type="button" className="lgv-btn lgv-btn-ghost" onClick={onCancel}>
            {t("common.cancel")}
          </button>
          <button
            type="button"
            className="lgv-btn"
            style={{ color: "#faf6ee", background: danger ? "var(--status-danger)" : "var(--accent-seal)" }}
            onClick={onConfirm}
          >
            {t("common.confirm")}
          </button>
        </div>
      </div>
    </div>
  );
}
