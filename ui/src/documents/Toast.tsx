import { useCallback, useEffect, useRef, useState } from "react";

export interface ToastValue {
  text: string;
  failure: boolean;
}

/** One toast at a time; `ms` null keeps it until the next one. A newer toast replaces the one shown. */
export function useToast() {
  const [toast, setToast] = useState<ToastValue | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const show = useCallback((text: string, options: { failure?: boolean; ms?: number | null } = {}) => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
    setToast({ text, failure: options.failure ?? false });
    const ms = options.ms === undefined ? 3000 : options.ms;
    if (ms !== null) timer.current = setTimeout(() => setToast(null), ms);
  }, []);
  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);
  return { toast, show };
}

/** Successes on the success colour; failures in the danger colours, so a failure never looks like success. */
export function Toast({ toast }: { toast: ToastValue | null }) {
  if (!toast) return null;
  return (
    <div
      role={toast.failure ? "alert" : "status"}
      data-testid="document-toast"
      className="lgv-text fixed right-4 top-4 rounded px-4 py-2 text-sm font-medium shadow"
      style={
        toast.failure
          ? { zIndex: 40, background: "var(--status-danger-bg)", color: "var(--status-danger)", border: "1px solid var(--status-danger)" }
          : { zIndex: 40, background: "var(--status-success)", color: "#fff" }
      }
    >
      {toast.text}
    </div>
  );
}
