import { createContext, createElement, useCallback, useContext, useEffect, useState, useSyncExternalStore } from "react";
import type { ReactNode } from "react";
import { listPatients, listSessionsInRange, type Patient, type ScheduledSession } from "../host";
import { addDays, localDateKey } from "../lib/dates";

/**
 * The clinic's patients and their sessions from today on, loaded once for everything a display shows: the
 * sidebar and the patient list page ask together and get one `list_patients` and one
 * `list_sessions_in_range` (at 50,000 patients each answer is tens of megabytes).
 */
export interface PatientDirectory {
  /** The last list that loaded; a later failure keeps it (the sidebar shows it, the page shows the failure). */
  patients: readonly Patient[];
  /** The failure of the latest list load that answered, or null. */
  patientsFailure: { error: unknown } | null;
  /** The last sessions that loaded, from `today` through `today` + `horizon` days, both included. */
  sessions: readonly ScheduledSession[];
  sessionsFailure: { error: unknown } | null;
  today: string;
  horizon: number;
  /** The load round that answered last, for the list and for the sessions. */
  patientsRound: number;
  sessionsRound: number;
}

const EMPTY: PatientDirectory = {
  patients: [],
  patientsFailure: null,
  sessions: [],
  sessionsFailure: null,
  today: "",
  horizon: 0,
  patientsRound: 0,
  sessionsRound: 0,
};

export interface PatientDirectoryStore {
  get(): PatientDirectory;
  subscribe(listener: () => void): () => void;
  /** Keeps a reader's horizon while it is shown, so that any load covers every reader. */
  join(horizon: number): () => void;
  /** Asks for a fresh load; requests made in the same turn share one. Answers the round that serves it. */
  request(horizon: number): number;
}

export function createPatientDirectory(): PatientDirectoryStore {
  let state = EMPTY;
  const listeners = new Set<() => void>();
  const horizons = new Map<symbol, number>();
  let started = 0;
  let pending: { round: number; horizon: number } | null = null;

  const update = (patch: Partial<PatientDirectory>) => {
    state = { ...state, ...patch };
    for (const listener of listeners) listener();
  };

  const load = (round: number, horizon: number) => {
    const today = localDateKey();
    // An answer older than one already shown is dropped; the two calls answer independently.
    listPatients().then(
      (patients) => round > state.patientsRound && update({ patients, patientsFailure: null, patientsRound: round }),
      (error: unknown) => round > state.patientsRound && update({ patientsFailure: { error }, patientsRound: round }),
    );
    listSessionsInRange(today, addDays(today, horizon)).then(
      (sessions) =>
        round > state.sessionsRound && update({ sessions, sessionsFailure: null, today, horizon, sessionsRound: round }),
      (error: unknown) => round > state.sessionsRound && update({ sessionsFailure: { error }, sessionsRound: round }),
    );
  };

  return {
    get: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    join(horizon) {
      const key = Symbol();
      horizons.set(key, horizon);
      return () => horizons.delete(key);
    },
    request(horizon) {
      if (pending) {
        pending.horizon = Math.max(pending.horizon, horizon);
        return pending.round;
      }
      const next = { round: ++started, horizon };
      pending = next;
      queueMicrotask(() => {
        pending = null;
        load(next.round, Math.max(next.horizon, ...horizons.values()));
      });
      return next.round;
    },
  };
}

const DirectoryContext = createContext<PatientDirectoryStore | null>(null);

/** One directory for the screens of the layout; it is dropped with the layout at log-out. */
export function PatientDirectoryProvider({ children }: { children: ReactNode }) {
  const [store] = useState(createPatientDirectory);
  return createElement(DirectoryContext.Provider, { value: store }, children);
}

export interface PatientDirectoryView extends PatientDirectory {
  /** Whether the list / the sessions answered for this reader's latest request. */
  patientsLoaded: boolean;
  sessionsLoaded: boolean;
  /** Loads again, after this screen changed a patient or a session. */
  refresh: () => void;
}

/**
 * Reads the directory and asks for a fresh load when the reader appears and whenever `key` changes (the
 * sidebar passes its path). `horizon` is how many days of sessions after today the reader needs. Outside
 * the layout's provider the reader gets a directory of its own.
 */
export function usePatientDirectory(horizon: number, key: unknown = null): PatientDirectoryView {
  const shared = useContext(DirectoryContext);
  const [own] = useState(() => (shared ? null : createPatientDirectory()));
  const store = shared ?? own!;
  const state = useSyncExternalStore(store.subscribe, store.get);
  const [wanted, setWanted] = useState<number | null>(null);

  useEffect(() => store.join(horizon), [store, horizon]);
  useEffect(() => setWanted(store.request(horizon)), [store, horizon, key]);
  const refresh = useCallback(() => setWanted(store.request(horizon)), [store, horizon]);

  return {
    ...state,
    patientsLoaded: wanted !== null && state.patientsRound >= wanted,
    sessionsLoaded: wanted !== null && state.sessionsRound >= wanted,
    refresh,
  };
}
