// The slot a new acupuncture session gets when none is chosen, as the host's schedule generator uses it.
export const DEFAULT_SESSION_TIME = "09:00";

/** Default length of an acupuncture session, in minutes. */
export const DEFAULT_SESSION_MIN = 60;

/** The longest length a session can have: one day. A longer one is refused, never stored. */
export const MAX_SESSION_MIN = 24 * 60;

export function lengthTooLong(minutes: number | null): boolean {
  return minutes !== null && minutes > MAX_SESSION_MIN;
}

/** The length typed into a session's length field: an empty entry, 0 or no number gives the default. */
export function lengthFromInput(text: string): number {
  const n = Number(text);
  return text.trim() === "" || !Number.isFinite(n) || n === 0 ? DEFAULT_SESSION_MIN : n;
}
