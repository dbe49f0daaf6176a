// Rules of the practice's schedule: times, overlaps, the day grid's geometry, day order and the figures.
import { addDays, daysInMonth, formatDateKey, toDateKey } from "../lib/dates";
import { DEFAULT_SESSION_MIN } from "../lib/sessionDefaults";

export const DAY_START_HOUR = 8;
export const DAY_END_HOUR = 20;
export const HOUR_HEIGHT_PX = 48;
/** Days either side of the selected day that the day view loads. */
export const DAY_VIEW_REACH = 30;

export interface TimedSession {
  id: string;
  kind: string;
  scheduled_date: string;
  scheduled_time: string | null;
  duration_min: number | null;
  completed_at?: string | null;
}

/** "09:30" → 570; a missing minute part counts as 0. */
export function timeToMinutes(time: string): number {
  const [h = "0", m = "0"] = time.split(":");
  return (Number(h) || 0) * 60 + (Number(m) || 0);
}

const lengthOf = (s: TimedSession) => s.duration_min ?? DEFAULT_SESSION_MIN;

/** Two different acupuncture sessions on one date whose timed intervals overlap (touching ends do not). */
export function sessionsOverlap(a: TimedSession, b: TimedSession): boolean {
  if (a.id === b.id || a.kind !== "acupuncture" || b.kind !== "acupuncture") return false;
  if (a.scheduled_date !== b.scheduled_date || !a.scheduled_time || !b.scheduled_time) return false;
  const startA = timeToMinutes(a.scheduled_time);
  const startB = timeToMinutes(b.scheduled_time);
  return startA < startB + lengthOf(b) && startB < startA + lengthOf(a);
}

/** The ids of the sessions that overlap another of the same list. */
export function conflictingIds(sessions: readonly TimedSession[]): Set<string> {
  const marked = new Set<string>();
  for (let i = 0; i < sessions.length; i++)
    for (let j = i + 1; j < sessions.length; j++) {
      const a = sessions[i]!;
      const b = sessions[j]!;
      if (sessionsOverlap(a, b)) {
        marked.add(a.id);
        marked.add(b.id);
      }
    }
  return marked;
}

/** Whether a session belongs on the hour grid (timed acupuncture) rather than among the chips. */
export function isGridSession(s: TimedSession): boolean {
  return s.kind === "acupuncture" && Boolean(s.scheduled_time);
}

export interface BlockGeometry {
  top: number;
  height: number;
}

/** Where a timed session's block sits on the grid; null when it lies wholly outside 08:00–20:00. */
export function blockGeometry(time: string, durationMin: number | null): BlockGeometry | null {
  const start = timeToMinutes(time);
  const length = durationMin ?? DEFAULT_SESSION_MIN;
  const gridStart = DAY_START_HOUR * 60;
  if (start + length <= gridStart || start >= DAY_END_HOUR * 60) return null;
  return { top: ((start - gridStart) / 60) * HOUR_HEIGHT_PX, height: (length / 60) * HOUR_HEIGHT_PX - 2 };
}

export interface BlockLane {
  /** The block's place in its column, from 0. */
  lane: number;
  /** How many places the column is shared by, over the group of blocks that overlap one another. */
  lanes: number;
}

/**
 * Side-by-side places for one day's grid sessions: a block takes the first place left free by the blocks
 * before it, and every block of a group that overlaps (directly or through another) shares its width.
 */
export function blockLanes(sessions: readonly TimedSession[]): Map<string, BlockLane> {
  const spans = sessions
    .filter(isGridSession)
    .map((s, i) => {
      const start = timeToMinutes(s.scheduled_time ?? "");
      return { id: s.id, start, end: start + lengthOf(s), i };
    })
    .sort((a, b) => a.start - b.start || a.i - b.i);
  const placed = new Map<string, BlockLane>();
  let group: BlockLane[] = [];
  let laneEnds: number[] = [];
  let groupEnd = -Infinity;
  const closeGroup = () => {
    for (const g of group) g.lanes = laneEnds.length;
    group = [];
    laneEnds = [];
    groupEnd = -Infinity;
  };
  for (const span of spans) {
    if (span.start >= groupEnd) closeGroup();
    let lane = laneEnds.findIndex((end) => end <= span.start);
    if (lane < 0) lane = laneEnds.length;
    laneEnds[lane] = span.end;
    groupEnd = Math.max(groupEnd, span.end);
    const place = { lane, lanes: 1 };
    group.push(place);
    placed.set(span.id, place);
  }
  closeGroup();
  return placed;
}

/** A day's sessions by time as text, untimed last; equal times keep the given order. */
export function dayOrder<S extends TimedSession>(sessions: readonly S[], dateKey: string): S[] {
  const key = (s: S) => s.scheduled_time || "99:99";
  return sessions
    .filter((s) => s.scheduled_date === dateKey)
    .map((s, i) => ({ s, i }))
    .sort((x, y) => (key(x.s) < key(y.s) ? -1 : key(x.s) > key(y.s) ? 1 : x.i - y.i))
    .map(({ s }) => s);
}

export interface ScheduleFigures {
  upcoming: number;
  overdue: number;
  done: number;
}

export function scheduleFigures(sessions: readonly TimedSession[], today: string): ScheduleFigures {
  const figures = { upcoming: 0, overdue: 0, done: 0 };
  for (const s of sessions) {
    if (s.completed_at) figures.done++;
    else if (s.scheduled_date >= today) figures.upcoming++;
    else figures.overdue++;
  }
  return figures;
}

export type ScheduleView = "day" | "month";

/** The inclusive date range a view loads around the cursor. */
export function loadRange(view: ScheduleView, cursor: Date): { start: string; end: string } {
  if (view === "day") {
    const key = toDateKey(cursor);
    return { start: addDays(key, -DAY_VIEW_REACH), end: addDays(key, DAY_VIEW_REACH) };
  }
  const year = cursor.getFullYear();
  const month = cursor.getMonth() + 1;
  return {
    start: formatDateKey({ year, month, day: 1 }),
    end: formatDateKey({ year, month, day: daysInMonth(year, month) }),
  };
}

/** The first session of the list that the moved session would overlap. */
export function firstConflict<S extends TimedSession>(
  list: readonly S[],
  candidate: TimedSession,
): S | undefined {
  return list.find((s) => sessionsOverlap(s, candidate));
}
