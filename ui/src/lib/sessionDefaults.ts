// The slot a new acupuncture session gets when none is chosen, as the host's schedule generator uses it.
export const DEFAULT_SESSION_TIME = "09:00";

/** Default length of an acupuncture session, in minutes. */
export const DEFAULT_SESSION_MIN = 60;

/** The longest length a session can have: one day. A longer one is refused, never stored. */
export const MAX_SESSION_MIN = 24 * 60;

export function lengthTooLong(minutes: number | null): boolean {
  return minutes !== null && minutes > MAX_SESSION_MIN;
}

/**
 * How a typed length is read where the screens differ on purpose: the plan and session editors take the
 * number as typed, only 0 meaning the default ("typed"); the consultation's appointment slot books whole
 * minutes, so anything below 1 means the default and the rest is rounded ("whole").
 */
export type LengthRule = "typed" | "whole";

/** The length typed into a session's length field: an empty entry or no number gives the default. */
export function lengthFromInput(text: string, rule: LengthRule = "typed"): number {
  const n = Number(text);
  if (text.trim() === "" || !Number.isFinite(n)) return DEFAULT_SESSION_MIN;
  if (rule === "whole") return n < 1 ? DEFAULT_SESSION_MIN : Math.round(n);
  return n === 0 ? DEFAULT_SESSION_MIN : n;
}
