import { useState, type ReactNode } from "react";
import { useI18n } from "../i18n";
import { ConfirmDialog } from "../layout";
import { failureText } from "../lib/failureText";

/** Busy and error state of a dialog that runs one host command at a time. */
export function useSessionCommand() {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  /** Runs the command; true when it succeeded (the error is then cleared), false with its message shown. */
  async function run(command: () => Promise<unknown>): Promise<boolean> {
    setBusy(true);
    try {
      await command();
    } catch (e) {
      setError(failureText(e, "Error"));
      setBusy(false);
      return false;
    }
    setError("");
    setBusy(false);
    return true;
  }
  return { busy, error, setError, run };
}

export function SessionErrorBox({ error }: { error: string }) {
  if (!error) return null;
  return (
    <div role="alert" className="text-sm rounded p-2 whitespace-pre-wrap" style={{ background: "var(--status-danger-bg)", color: "var(--status-danger)" }}>
      {error}
    </div>
  );
}

/** The backdrop (a click on it closes) and the card of a session dialog; `after` stands above the card, for a confirm step. */
export function SessionDialogFrame({
  label,
  testId,
  className,
  maxWidth,
  maxHeight,
  onClose,
  after,
  children,
}: {
  label: string;
  testId: string;
  className?: string;
  maxWidth: number;
  maxHeight?: string;
  onClose: () => void;
  after?: ReactNode;
  children: ReactNode;
}) {
  return (
    <div
      className="fixed inset-0 flex items-center justify-center p-4"
      style={{ zIndex: 50, background: "rgba(42,31,23,0.6)" }}
      onClick={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label={label}
        className={`lgv-card w-full flex flex-col gap-3${className ? ` ${className}` : ""}`}
        style={{ maxWidth, maxHeight, padding: "1.25rem" }}
        data-testid={testId}
      >
        {children}
      </div>
      {after}
    </div>
  );
}

/** Asks before a session is deleted; a failed delete shows its message inside the question. */
export function DeleteSessionConfirm({ error, onConfirm, onCancel }: { error: string; onConfirm: () => void; onCancel: () => void }) {
  const { t } = useI18n();
  return (
    <ConfirmDialog
      danger
      message={
        <>
          {t("schedule.confirmDelete")}
          <SessionErrorBox error={error} />
        </>
      }
      onConfirm={onConfirm}
      onCancel={onCancel}
    />
  );
}
