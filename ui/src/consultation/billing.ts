// Billing-code checklist of a diagnosis: ICD-10 and CPT rows, their editing rules and the stored lists.
import type { CptSuggestion, Icd10Suggestion } from "./types";

import type { CptCode, Icd10Code } from "../lib/billingCodes";
import { objectEntries, readJson } from "../lib/json";

export type { CptCode, Icd10Code };

export interface Row<T> {
  entry: T;
  checked: boolean;
}

/** The clinic's default procedure codes from the profile text; empty when missing or unreadable. */
export function parseDefaultCpt(text: string | null | undefined): CptCode[] {
  return objectEntries(readJson(text)) as CptCode[];
}

export function diagnosisRows(suggestions: readonly Icd10Suggestion[] | null | undefined): Row<Icd10Code>[] {
  return (suggestions ?? []).map((s) => ({
    entry: { code: s.code, description: s.description, rationale: s.rationale },
    checked: true,
  }));
}

export function procedureRows(
  suggestions: readonly CptSuggestion[] | null | undefined,
  defaults: readonly CptCode[],
): Row<CptCode>[] {
  if (suggestions && suggestions.length > 0) {
    return suggestions.map((s) => {
      const match = defaults.find((d) => d.code === s.code);
      const fee = match && typeof match.fee === "number" && Number.isFinite(match.fee) ? match.fee : 0;
      return { entry: { code: s.code, description: s.description, units: s.units, fee }, checked: true };
    });
  }
  return defaults.map((d) => ({ entry: { ...d }, checked: true }));
}

/** Units typed into a row: a whole number of at least 1, else 1. */
export function parseUnits(text: string): number {
  const n = Math.trunc(Number(text));
  return text.trim() !== "" && Number.isFinite(n) && n >= 1 ? n : 1;
}

export function total(rows: readonly Row<CptCode>[]): number {
  return rows.reduce((sum, row) => (row.checked ? sum + row.entry.units * row.entry.fee : sum), 0);
}

export function formatMoney(amount: number): string {
  return amount.toFixed(2);
}

export function confirmedEntries<T>(rows: readonly Row<T>[]): T[] {
  return rows.filter((row) => row.checked).map((row) => row.entry);
}
