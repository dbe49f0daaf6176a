// Calendar dates in the user's own time zone, as "YYYY-MM-DD"; day arithmetic never passes through UTC.

const pad = (n: number) => String(n).padStart(2, "0");

export function localDateKey(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

export function addLocalDays(date: Date, days: number): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);
}
