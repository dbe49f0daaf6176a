// Month calendars (the plan calendar and the schedule's month view): the grid, its titles and the
// grouping of sessions by date text.
import { lookup, type Locale } from "../i18n";
import { daysInMonth, formatDateKey } from "../lib/dates";

const MONTHS_EN = [
  "January",
  "February",
  "March",
  "April",
  "May",
  "June",
  "July",
  "August",
  "September",
  "October",
  "November",
  "December",
];

const WEEKDAY_HEADS: Record<Locale, readonly string[]> = {
  zh: ["日", "一", "二", "三", "四", "五", "六"],
  en: ["S", "M", "T", "W", "T", "F", "S"],
};

export function weekdayHeads(locale: Locale): readonly string[] {
  return WEEKDAY_HEADS[locale];
}

/**
 * The title of a month (month 1..12): "2024年3月" in Chinese ("2024 年 3 月" when `spaced`, as the
 * schedule writes it), "March 2024" in English.
 */
export function monthTitle(locale: Locale, year: number, month: number, spaced = false): string {
  if (locale === "zh") return spaced ? `${year} 年 ${month} 月` : `${year}年${month}月`;
  return `${MONTHS_EN[month - 1] ?? ""} ${year}`;
}

export interface MonthGrid {
  /** Empty cells before the first of the month: its weekday, Sunday 0. */
  leading: number;
  /** The day keys of the month, in order. */
  days: string[];
}

export function monthGrid(year: number, month: number): MonthGrid {
  const leading = new Date(year, month - 1, 1).getDay();
  const days = Array.from({ length: daysInMonth(year, month) }, (_, i) =>
    formatDateKey({ year, month, day: i + 1 }),
  );
  return { leading, days };
}

/** Sessions by their `scheduled_date` text, each list in the order given. */
export function groupByDate<S extends { scheduled_date: string }>(sessions: readonly S[]): Map<string, S[]> {
  const byDate = new Map<string, S[]>();
  for (const session of sessions) {
    const list = byDate.get(session.scheduled_date);
    if (list) list.push(session);
    else byDate.set(session.scheduled_date, [session]);
  }
  return byDate;
}

export interface DotSession {
  kind: string;
  scheduled_date: string;
  scheduled_time: string | null;
  duration_min: number | null;
  completed_at: string | null;
}

/** The tooltip of a calendar dot, e.g. "2024-03-10 09:00 · Acu · 60min · done". */
export function dotTooltip(locale: Locale, s: DotSession): string {
  let text = s.scheduled_date;
  if (s.scheduled_time) text += ` ${s.scheduled_time}`;
  text += " · " + lookup(locale, s.kind === "acupuncture" ? "screen.dotAcupuncture" : "screen.dotHerb");
  if (s.duration_min != null) text += ` · ${s.duration_min}min`;
  if (s.completed_at != null) text += " · " + lookup(locale, "screen.dotDone");
  return text;
}
