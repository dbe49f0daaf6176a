import { useState, type ReactNode } from "react";
import { useI18n } from "../i18n";
import { ConfirmDialog } from "../layout";
import { failureText } from "../lib/failureText";
import { Dialog, Notice } from "../ui";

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
    <Notice tone="danger" className="p-2 whitespace-pre-wrap">
      {error}
    </Notice>
  );
}

/** The backdrop (a click on it or Esc closes) and the card of a session dialog; `after` stands above the card, for a confirm step. */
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
    <Dialog
      label={label}
      onClose={onClose}
      cardTestId={testId}
      className={`flex flex-col gap-3${className ? ` ${className}` : ""}`}
      style={{ maxWidth, maxHeight, padding: "1.25rem" }}
      after={after}
    >
      {children}
    </Dialog>
  );
}

/** Asks before a session is deleted; a failed delete shows its message inside the question. */
export function DeleteSessionConfirm({
  error,
  onConfirm,
  onCancel,
}: {
  error: string;
  onConfirm: () => void;
  onCancel: () => void;
}) {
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
