// Calendar dates as "YYYY-MM-DD" text. All arithmetic is on day numbers, never on Date objects in UTC or
// local time, so a daylight-saving change or the machine's time zone cannot shift a day.

export interface CalendarDate {
  year: number;
  month: number; // 1..12
  day: number; // 1..31
}

function isLeap(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

export function daysInMonth(year: number, month: number): number {
  const lengths = [31, isLeap(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
  return lengths[month - 1] ?? 0;
}

const DATE_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Reads a zero-padded "YYYY-MM-DD" text; null when it is not a real calendar day. */
export function parseDateKey(text: string): CalendarDate | null {
  const m = DATE_KEY.exec(text);
  if (!m) return null;
  const year = Number(m[1]);
  const month = Number(m[2]);
  const day = Number(m[3]);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  return { year, month, day };
}

function pad(n: number, width: number): string {
  return String(n).padStart(width, "0");
}

export function formatDateKey(date: CalendarDate): string {
  return `${pad(date.year, 4)}-${pad(date.month, 2)}-${pad(date.day, 2)}`;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
export function dayNumber({ year, month, day }: CalendarDate): number {
  const y = month <= 2 ? year - 1 : year;
  const era = Math.floor(y / 400);
  const yoe = y - era * 400;
  const mp = (month + 9) % 12;
  const doy = Math.floor((153 * mp + 2) / 5) + day - 1;
  const doe = yoe * 365 + Math.floor(yoe / 4) - Math.floor(yoe / 100) + doy;
  return era * 146097 + doe - 719468;
}

export function fromDayNumber(n: number): CalendarDate {
  const z = n + 719468;
  const era = Math.floor(z / 146097);
  const doe = z - era * 146097;
  const yoe = Math.floor(
    (doe - Math.floor(doe / 1460) + Math.floor(doe / 36524) - Math.floor(doe / 146096)) / 365,
  );
  const doy = doe - (365 * yoe + Math.floor(yoe / 4) - Math.floor(yoe / 100));
  const mp = Math.floor((5 * doy + 2) / 153);
  const day = doy - Math.floor((153 * mp + 2) / 5) + 1;
  const month = mp < 10 ? mp + 3 : mp - 9;
  return { year: yoe + era * 400 + (month <= 2 ? 1 : 0), month, day };
}

/**
 * The date n calendar days after the given "YYYY-MM-DD" date (n may be negative). A text that is not a
 * date is returned unchanged, so a half-typed start date never breaks a preview.
 */
export function addDays(dateKey: string, n: number): string {
  const date = parseDateKey(dateKey);
  if (!date) return dateKey;
  return formatDateKey(fromDayNumber(dayNumber(date) + Math.trunc(n)));
}

/** Whole calendar days from one date key to another; null when either is not a date. */
export function daysBetween(fromKey: string, toKey: string): number | null {
  const from = parseDateKey(fromKey);
  const to = parseDateKey(toKey);
  if (!from || !to) return null;
  return dayNumber(to) - dayNumber(from);
}

/** The local calendar date of a moment as "YYYY-MM-DD", read from its local fields (never through UTC). */
export function toDateKey(date: Date): string {
  return formatDateKey({ year: date.getFullYear(), month: date.getMonth() + 1, day: date.getDate() });
}

/** The user's local calendar date as "YYYY-MM-DD". */
export function localDateKey(now: Date = new Date()): string {
  return toDateKey(now);
}

/** Local midnight of a "YYYY-MM-DD" date; null when the text is not a date. */
export function localDateOf(dateKey: string | null | undefined): Date | null {
  const date = parseDateKey(dateKey ?? "");
  return date ? new Date(date.year, date.month - 1, date.day) : null;
}

/** Local midnight of the first day of the month `months` after the given moment's month (may be negative). */
export function addLocalMonths(date: Date, months: number): Date {
  return new Date(date.getFullYear(), date.getMonth() + months, 1);
}

/** The local calendar day `days` after the given moment's, at local midnight. */
export function addLocalDays(date: Date, days: number): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);
}
