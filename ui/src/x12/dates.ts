import { parseDateKey } from "../lib/dates";

/** True when the text is a calendar date written "YYYY-MM-DD" that exists (2024-02-29 yes, 2023-02-29 no). */
export function isRealDate(text: string): boolean {
  const date = parseDateKey(text);
  return date !== null && date.year >= 1;
}
