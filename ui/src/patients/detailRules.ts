// Figures of the patient page worked out from its records: plan progress, adherence, the history summary
// and the plan documents it shows. "Today" is always the local calendar date.
import type { Locale } from "../i18n";
import { daysBetween } from "../lib/dates";
import { DEFAULT_SESSION_MIN, DEFAULT_SESSION_TIME } from "../lib/sessionDefaults";
import { nameIn, patternName, prescribedFormula, readDiagnosis } from "../records";

export interface PlanProgress {
  /** Days from the start to today, held within 0 and `total`. */
  current: number;
  total: number;
}

export function planProgress(startedOn: string, endsOn: string, today: string): PlanProgress {
  const total = Math.max(daysBetween(startedOn, endsOn) ?? 0, 0);
  const current = Math.min(Math.max(daysBetween(startedOn, today) ?? 0, 0), total);
  return { current, total };
}

/** The day number shown as "Day N of M": one past the days gone, never more than the total. */
export function dayOfPlan(progress: PlanProgress): number {
  return Math.min(progress.current + 1, progress.total);
}

export interface Adherence {
  done: number;
  due: number;
  pct: number;
}

/** Of the sessions dated today or earlier, how many are done. A session done ahead of its date is not due. */
export function adherence(
  sessions: readonly { scheduled_date: string; completed_at: string | null }[],
  today: string,
): Adherence {
  let due = 0;
  let done = 0;
  for (const s of sessions) {
    if (s.scheduled_date > today) continue;
    due++;
    if (s.completed_at != null) done++;
  }
  return { done, due, pct: due === 0 ? 0 : Math.round((done / due) * 100) };
}

/** A visit's time: its own, else the local hours and minutes of its creation time stamp. */
export function visitTime(visit: { time: string | null; created_at: string }): string {
  if (visit.time) return visit.time;
  const created = new Date(visit.created_at);
  if (Number.isNaN(created.getTime())) return "";
  return `${String(created.getHours()).padStart(2, "0")}:${String(created.getMinutes()).padStart(2, "0")}`;
}

export interface HistorySummary {
  totalVisits: number;
  topPattern: string;
  topPatternCount: number;
  recentFormulas: string[];
}

/** Visits are given newest first; ties go to the pattern met first, and a nameless top group shows none. */
export function historySummary(
  visits: readonly { diagnosis: string | null }[],
  locale: Locale,
): HistorySummary {
  const counts = new Map<string, number>();
  const formulas: string[] = [];
  for (const visit of visits) {
    const diagnosis = readDiagnosis(visit.diagnosis);
    if (!diagnosis) continue;
    for (const p of diagnosis.patterns) {
      const name = patternName(locale, p);
      counts.set(name, (counts.get(name) ?? 0) + 1);
    }
    // Only what was prescribed: the service's other suggestions were never given.
    const { prescribed } = prescribedFormula(diagnosis.herbal_treatment);
    const name = !prescribed
      ? ""
      : locale === "en"
        ? nameIn(locale, prescribed.formula_name_cn, prescribed.formula_name_en)
        : prescribed.formula_name_cn;
    if (name !== "" && formulas.length < 3 && !formulas.includes(name)) formulas.push(name);
  }
  let topPattern = "";
  let topPatternCount = 0;
  for (const [name, count] of counts) {
    if (count > topPatternCount) {
      topPattern = name;
      topPatternCount = count;
    }
  }
  if (topPattern === "") topPatternCount = 0;
  return { totalVisits: visits.length, topPattern, topPatternCount, recentFormulas: formulas };
}

export { readPlanAcupoints, readPlanFormula } from "../records";

/** The time and length the plan dialog starts with: those of the first open acupuncture session. */
export function planDialogSlot(
  sessions: readonly {
    kind: string;
    completed_at: string | null;
    scheduled_time: string | null;
    duration_min: number | null;
  }[],
): {
  time: string;
  length: number;
} {
  const first = sessions.find((s) => s.kind === "acupuncture" && s.completed_at == null);
  return {
    time: first?.scheduled_time || DEFAULT_SESSION_TIME,
    length: first?.duration_min ?? DEFAULT_SESSION_MIN,
  };
}
