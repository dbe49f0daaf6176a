import {
  createContext,
  createElement,
  useCallback,
  useContext,
  useEffect,
  useState,
  useSyncExternalStore,
} from "react";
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
  /**
   * Asks for a fresh load; requests made in the same turn share one. Answers the round that serves it.
   * `sessionsOnly` leaves the list of patients as it is (a session changed, no patient did).
   */
  request(horizon: number, sessionsOnly?: boolean): number;
  /**
   * Puts one patient's record, as the host answered it after a change, in place of its row (a new one
   * first, as the list is newest first): an edit never costs a reload of every patient.
   */
  putPatient(patient: Patient): void;
}

export function createPatientDirectory(): PatientDirectoryStore {
  let state = EMPTY;
  const listeners = new Set<() => void>();
  const horizons = new Map<symbol, number>();
  let started = 0;
  let pending: { round: number; horizon: number; patients: boolean } | null = null;

  const update = (patch: Partial<PatientDirectory>) => {
    state = { ...state, ...patch };
    for (const listener of listeners) listener();
  };

  const load = (round: number, horizon: number, withPatients: boolean) => {
    const today = localDateKey();
    // An answer older than one already shown is dropped; the two calls answer independently.
    if (withPatients)
      listPatients().then(
        (patients) =>
          round > state.patientsRound && update({ patients, patientsFailure: null, patientsRound: round }),
        (error: unknown) =>
          round > state.patientsRound && update({ patientsFailure: { error }, patientsRound: round }),
      );
    listSessionsInRange(today, addDays(today, horizon)).then(
      (sessions) =>
        round > state.sessionsRound &&
        update({ sessions, sessionsFailure: null, today, horizon, sessionsRound: round }),
      (error: unknown) =>
        round > state.sessionsRound && update({ sessionsFailure: { error }, sessionsRound: round }),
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
    request(horizon, sessionsOnly = false) {
      if (pending) {
        pending.horizon = Math.max(pending.horizon, horizon);
        pending.patients ||= !sessionsOnly;
        return pending.round;
      }
      const next = { round: ++started, horizon, patients: !sessionsOnly };
      pending = next;
      queueMicrotask(() => {
        pending = null;
        load(next.round, Math.max(next.horizon, ...horizons.values()), next.patients);
      });
      return next.round;
    },
    putPatient(patient) {
      const at = state.patients.findIndex((p) => p.id === patient.id);
      const patients = at < 0 ? [patient, ...state.patients] : state.patients.slice();
      if (at >= 0) patients[at] = patient;
      update({ patients });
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
  /** Loads everything again (after a change whose record the screen does not have). */
  refresh: () => void;
  /** After this screen changed a patient: its record as the host answered it. */
  patientChanged: (patient: Patient) => void;
  /** After this screen changed sessions only: they load again, the patients stay. */
  sessionsChanged: () => void;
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
  // The rounds this reader waits for: the list's and the sessions'.
  const [wanted, setWanted] = useState<{ patients: number; sessions: number } | null>(null);
  const everything = useCallback(() => {
    const round = store.request(horizon);
    setWanted({ patients: round, sessions: round });
  }, [store, horizon]);

  useEffect(() => store.join(horizon), [store, horizon]);
  useEffect(everything, [everything, key]);
  const patientChanged = useCallback((patient: Patient) => store.putPatient(patient), [store]);
  const sessionsChanged = useCallback(() => {
    const round = store.request(horizon, true);
    setWanted((w) => ({ patients: w?.patients ?? round, sessions: round }));
  }, [store, horizon]);

  return {
    ...state,
    patientsLoaded: wanted !== null && state.patientsRound >= wanted.patients,
    sessionsLoaded: wanted !== null && state.sessionsRound >= wanted.sessions,
    refresh: everything,
    patientChanged,
    sessionsChanged,
  };
}
