// The lists a visit stores as JSON texts: symptoms and the billing codes. A text that is missing or
// unreadable is an empty list; entries that are not records are skipped; members beyond the named ones
// are kept, so a row copied from the clinic's defaults keeps what it held.
import type { CptCode, Icd10Code } from "../lib/billingCodes";
import { objectEntries, readJson, textOf } from "../lib/json";

export type { CptCode, Icd10Code } from "../lib/billingCodes";

/** Symptoms as texts; empty entries are left out. */
export function readSymptoms(text: string | null | undefined): string[] {
  const doc = readJson(text);
  if (!Array.isArray(doc)) return [];
  return doc
    .map((s) =>
      typeof s === "string" || typeof s === "number" ? String(s) : s == null ? "" : JSON.stringify(s),
    )
    .filter((s) => s !== "");
}

export function readIcd10(text: string | null | undefined): Icd10Code[] {
  return objectEntries(readJson(text))
    .filter((c) => !Array.isArray(c))
    .map((c) => ({ ...c, code: textOf(c.code), description: textOf(c.description) }));
}

/**
 * How a procedure row's units and fee are read.
 * - "billed": what the documents print and total, where a missing or zero count is one unit and a missing
 *   fee is 0, the rule the billing editors apply to a typed value.
 * - "stored": the numbers as stored, so the claim's checks see and name a missing or broken count rather
 *   than send a unit nobody entered.
 */
export type UnitsRule = "billed" | "stored";

export function readCpt(text: string | null | undefined, rule: UnitsRule): CptCode[] {
  return objectEntries(readJson(text))
    .filter((c) => !Array.isArray(c))
    .map((c) => ({
      ...c,
      code: textOf(c.code),
      description: textOf(c.description),
      units: rule === "billed" ? Number(c.units ?? 1) || 1 : Number(c.units),
      fee: rule === "billed" ? Number(c.fee ?? 0) || 0 : Number(c.fee),
    }));
}
