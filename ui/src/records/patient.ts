// The patient's stored fields that need a rule to read: the three JSON texts the patient form writes into
// the patient's text columns (each an object of strings in a fixed key order, written only when one of
// its fields is filled), the date of birth as typed, and the full name composed from its two parts.
import { isObject, readJson, textOf } from "../lib/json";

export const ADDRESS_KEYS = ["street", "city", "state", "zip"] as const;
export const HISTORY_KEYS = ["chronic_conditions", "surgeries", "medications", "family_history"] as const;
export const CONTACT_KEYS = ["name", "phone", "relationship"] as const;

export type PatientAddress = Record<(typeof ADDRESS_KEYS)[number], string>;
export type MedicalHistory = Record<(typeof HISTORY_KEYS)[number], string>;
export type EmergencyContact = Record<(typeof CONTACT_KEYS)[number], string>;

/** Reads a stored field group: every key as a string, empty when missing; all empty when absent or broken. */
export function readFieldGroup<K extends string>(
  keys: readonly K[],
  text: string | null | undefined,
): Record<K, string> {
  const parsed = readJson(text);
  const source = isObject(parsed) ? parsed : {};
  const out = {} as Record<K, string>;
  for (const key of keys) out[key] = textOf(source[key]);
  return out;
}

/** The compact JSON text of a field group, or undefined when every field is empty. Values are kept as typed. */
export function writeFieldGroup<K extends string>(
  keys: readonly K[],
  values: Record<K, string>,
): string | undefined {
  if (keys.every((key) => values[key] === "")) return undefined;
  const ordered: Record<string, string> = {};
  for (const key of keys) ordered[key] = values[key];
  return JSON.stringify(ordered);
}

const DOB = /^(\d{4})[-/](\d{1,2})[-/](\d{1,2})$/;

/**
 * Reads a date of birth typed into the free-text field: "YYYY-MM-DD", also with one-digit month or day or
 * with slashes. Anything else, or a day that does not exist, is no date.
 */
export function parseDob(
  text: string | null | undefined,
): { year: number; month: number; day: number } | null {
  const m = DOB.exec((text ?? "").trim());
  if (!m) return null;
  const year = Number(m[1]);
  const month = Number(m[2]);
  const day = Number(m[3]);
  const probe = new Date(Date.UTC(year, month - 1, day));
  if (probe.getUTCFullYear() !== year || probe.getUTCMonth() !== month - 1 || probe.getUTCDate() !== day)
    return null;
  return { year, month, day };
}

const HAN_NAME = /^[\p{Script=Han}·]+$/u;

/**
 * A full name from its two parts. A name written in Chinese characters reads family name first with no
 * blank (王 + 晓梅 gives 王晓梅); any other reads first then last name, joined by `separator`.
 */
export function personName(
  first: string | null | undefined,
  last: string | null | undefined,
  separator = " ",
): string {
  const f = (first ?? "").trim();
  const l = (last ?? "").trim();
  if (HAN_NAME.test(f) && HAN_NAME.test(l)) return l + f;
  return [first ?? "", last ?? ""].filter((part) => part !== "").join(separator);
}
