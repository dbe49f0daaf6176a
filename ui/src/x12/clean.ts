// Every value that goes into the claim passes through here, so no text can add a separator, end a
// segment early or start a new line.

// C0 and C1 control characters and the Unicode line and paragraph separators.
const CONTROL = /[\u0000-\u001f\u007f-\u009f\u2028\u2029]/g;
const SEPARATORS = /[~*:^]/g;

/** Control characters become blanks, the four separators are removed, then blanks at both ends go. */
export function cleanElement(value: unknown): string {
  if (value === null || value === undefined) return "";
  return String(value).replace(CONTROL, " ").replace(SEPARATORS, "").trim();
}

/** An ICD-10 code as the file carries it: cleaned, upper-cased, without its ".". */
export function cleanDiagnosisCode(code: unknown): string {
  return cleanElement(code).toUpperCase().replace(/\./g, "");
}

/** A "YYYY-MM-DD" date as the file carries it: cleaned and without its "-". */
export function cleanDate(date: unknown): string {
  return cleanElement(date).replace(/-/g, "");
}

/** Only the digits of a cleaned value (phone numbers). */
export function digitsOf(value: unknown): string {
  return cleanElement(value).replace(/[^0-9]/g, "");
}

/** "M" for male, "F" for female, "U" for anything else or nothing. */
export function genderCode(gender: unknown): "M" | "F" | "U" {
  const g = cleanElement(gender).toLowerCase();
  if (g === "male" || g === "m") return "M";
  if (g === "female" || g === "f") return "F";
  return "U";
}
