import { useCallback, useEffect, useRef, useState } from "react";
import { Notice } from "../ui";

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
  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
    },
    [],
  );
  return { toast, show };
}

/** Successes on the success colour; failures in the danger colours, so a failure never looks like success. */
export function Toast({ toast }: { toast: ToastValue | null }) {
  if (!toast) return null;
  return (
    <Notice
      tone={toast.failure ? "danger" : "success"}
      toast
      data-testid="document-toast"
      className="lgv-text"
    >
      {toast.text}
    </Notice>
  );
}
