// The three JSON documents the patient form writes into a patient's text columns. Each is an object of
// strings in a fixed key order; it is written only when one of its fields is filled.
import { isObject, readJson, textOf } from "../lib/json";

export const ADDRESS_KEYS = ["street", "city", "state", "zip"] as const;
export const HISTORY_KEYS = ["chronic_conditions", "surgeries", "medications", "family_history"] as const;
export const CONTACT_KEYS = ["name", "phone", "relationship"] as const;

export type PatientAddress = Record<(typeof ADDRESS_KEYS)[number], string>;
export type MedicalHistory = Record<(typeof HISTORY_KEYS)[number], string>;
export type EmergencyContact = Record<(typeof CONTACT_KEYS)[number], string>;

/** Reads a stored document: every key as a string, empty when missing; all empty when absent or broken. */
export function readDocument<K extends string>(keys: readonly K[], text: string | null | undefined): Record<K, string> {
  const parsed = readJson(text);
  const source = isObject(parsed) ? parsed : {};
  const out = {} as Record<K, string>;
  for (const key of keys) {
    const value = source[key];
    out[key] = textOf(value);
  }
  return out;
}

/** The compact JSON text of a document, or undefined when every field is empty. Values are kept as typed. */
export function writeDocument<K extends string>(keys: readonly K[], values: Record<K, string>): string | undefined {
  if (keys.every((key) => values[key] === "")) return undefined;
  const ordered: Record<string, string> = {};
  for (const key of keys) ordered[key] = values[key];
  return JSON.stringify(ordered);
}
