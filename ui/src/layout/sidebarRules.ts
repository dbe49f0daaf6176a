import type { Patient, ScheduledSession } from "../host";

/** Whether the patient sidebar belongs on this path. */
export function showsSidebar(pathname: string): boolean {
  if (pathname.includes("/visits/new")) return false;
  if (pathname.startsWith("/consultation")) return false;
  if (/^\/patients\/[^/]+\/visits\/?$/.test(pathname)) return false;
  return ["/patients", "/schedule"].some((p) => pathname === p || pathname.startsWith(p + "/"));
}

/** The patient to highlight: the path segment after /patients/, else ?id, else ?patient_id. */
export function highlightedPatient(pathname: string, search: URLSearchParams): string | null {
  const m = /^\/patients\/([^/]+)/.exec(pathname);
  if (m && m[1] !== "detail") return decodeURIComponent(m[1]!);
  return search.get("id") || search.get("patient_id") || null;
}

/** Each patient's earliest open session date among the given sessions. */
export function nextSessionDates(sessions: readonly ScheduledSession[]): Map<string, string> {
  const next = new Map<string, string>();
  for (const s of sessions) {
    if (s.completed_at) continue;
    const known = next.get(s.patient_id);
    if (known === undefined || s.scheduled_date < known) next.set(s.patient_id, s.scheduled_date);
  }
  return next;
}

export function filterPatients(patients: readonly Patient[], filter: string): readonly Patient[] {
  if (filter === "") return patients;
  const needle = filter.toLowerCase();
  return patients.filter((p) => p.name.toLowerCase().includes(needle));
}

export const SIDEBAR_KEY = "lgv_sidebar_collapsed";

export function storedCollapsed(): boolean {
  try {
    return localStorage.getItem(SIDEBAR_KEY) === "1";
  } catch {
    return false;
  }
}
