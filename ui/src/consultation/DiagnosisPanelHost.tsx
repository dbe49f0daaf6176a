import { useEffect, useRef, useState } from "react";
import { useLocation } from "react-router";
import { DiagnosisResultPanel } from "./DiagnosisResultPanel";
import { DIAGNOSIS_EVENT, type DiagnosisEventDetail } from "./types";

/** Whether a path belongs to a consultation, beside which the diagnosis panel may show. */
export function isConsultationPath(path: string): boolean {
  return path.includes("/visits/new") || path.startsWith("/consultation");
}

interface Held {
  result: DiagnosisEventDetail["result"];
  saved: boolean;
  patient: DiagnosisEventDetail["patient"];
  visitId: string | null;
  visitTime: string | null;
  visitDurationMin: number | null;
}

const EMPTY: Held = {
  result: null,
  saved: false,
  patient: null,
  visitId: null,
  visitTime: null,
  visitDurationMin: null,
};

/**
 * Keeps the last diagnosis that a consultation announced and shows the result panel while there is one.
 * The layout places it at the right end of its row; leaving the consultation routes drops the result.
 */
export function DiagnosisPanelHost() {
  const location = useLocation();
  const [held, setHeld] = useState<Held>(EMPTY);
  // A result closed with "New" stays closed: later announcements of the same result (the page announces
  // again whenever its slot changes) must not reopen a fresh panel that could store it a second time.
  const dismissed = useRef<object | null>(null);

  useEffect(() => {
    const listener = (event: Event) => {
      const detail = (event as CustomEvent<Partial<DiagnosisEventDetail>>).detail ?? {};
      const result = detail.result ?? null;
      setHeld({
        result: result !== null && result === dismissed.current ? null : result,
        saved: detail.saved === true,
        patient: detail.patient ?? null,
        visitId: detail.visitId ?? null,
        visitTime: detail.visitTime ?? null,
        visitDurationMin: detail.visitDurationMin ?? null,
      });
    };
    window.addEventListener(DIAGNOSIS_EVENT, listener);
    return () => window.removeEventListener(DIAGNOSIS_EVENT, listener);
  }, []);

  useEffect(() => {
    if (!isConsultationPath(location.pathname)) setHeld((h) => (h.result ? { ...h, result: null } : h));
  }, [location.pathname]);

  if (!held.result) return null;
  return (
    <DiagnosisResultPanel
      key={resultKey(held.result)}
      result={held.result}
      saved={held.saved}
      patient={held.patient}
      visitId={held.visitId}
      visitTime={held.visitTime}
      visitDurationMin={held.visitDurationMin}
      onNewConsultation={() => {
        dismissed.current = held.result;
        setHeld((h) => ({ ...h, result: null }));
      }}
    />
  );
}

// Each result object opens a fresh panel with fresh start values.
const keys = new WeakMap<object, number>();
let nextKey = 0;
function resultKey(result: object): number {
  let key = keys.get(result);
  if (key === undefined) {
    key = ++nextKey;
    keys.set(result, key);
  }
  return key;
}
