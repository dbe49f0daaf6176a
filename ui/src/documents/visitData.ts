// Reading the JSON documents a visit stores as text: a missing or unreadable text counts as absent, a
// missing list as empty.
import type { ClinicProfile, Visit } from "../host";
import type { CptCode, DiagnosisResult, Icd10Code } from "./types";

export function readJson(text: string | null | undefined): unknown {
  if (typeof text !== "string" || text === "") return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

export function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function readObject(text: string | null | undefined): Record<string, unknown> | null {
  const value = readJson(text);
  return isObject(value) ? value : null;
}

function readList(text: string | null | undefined): unknown[] {
  const value = readJson(text);
  return Array.isArray(value) ? value : [];
}

const str = (v: unknown): string => (typeof v === "string" ? v : v === null || v === undefined ? "" : String(v));

export function visitIcd10(visit: Visit): Icd10Code[] {
  return readList(visit.icd10_codes)
    .filter(isObject)
    .map((c) => ({ ...c, code: str(c.code), description: str(c.description) }));
}

export function visitCpt(visit: Visit): CptCode[] {
  return readList(visit.cpt_codes)
    .filter(isObject)
    .map((c) => ({ ...c, code: str(c.code), description: str(c.description), units: Number(c.units ?? 1) || 1, fee: Number(c.fee ?? 0) || 0 }));
}

export function visitDiagnosis(visit: Visit): DiagnosisResult | null {
  return readObject(visit.diagnosis) as DiagnosisResult | null;
}

export function visitSymptoms(visit: Visit): string[] {
  return readList(visit.symptoms).map(str).filter((s) => s !== "");
}

/** The first text that is present. */
export function firstText(...choices: unknown[]): string {
  for (const c of choices) if (typeof c === "string" && c !== "") return c;
  return "";
}

/**
 * label + the findings stored as non-empty text (key + ": " + value, in stored order, joined by ", "),
 * leaving out the keys named; null when the text is not a JSON object.
 */
export function findingsLine(label: string, text: string | null | undefined, leaveOut: string[]): string | null {
  const findings = readObject(text);
  if (!findings) return null;
  const entries = Object.entries(findings)
    .filter(([key, value]) => !leaveOut.includes(key) && typeof value === "string" && value !== "")
    .map(([key, value]) => `${key}: ${String(value)}`);
  return `${label}${entries.join(", ")}`;
}

export const tongueLine = (visit: Visit) => findingsLine("Tongue: ", visit.tongue, ["zones", "has_photo"]);
export const pulseLine = (visit: Visit) => findingsLine("Pulse: ", visit.pulse, ["positions"]);

/** The profile's one-line address, or the street, city, state and zip that are present. */
export function clinicAddress(clinic: ClinicProfile | null): string {
  if (!clinic) return "";
  if (clinic.clinic_address) return clinic.clinic_address;
  return [clinic.clinic_address_street, clinic.clinic_address_city, clinic.clinic_address_state, clinic.clinic_address_zip]
    .filter((p): p is string => typeof p === "string" && p !== "")
    .join(", ");
}

/** A short tag from the visit's id that tells two documents of one date apart. */
export function visitTag(visit: Visit, visits: Visit[]): string {
  const shared = visits.some((v) => v.id !== visit.id && v.date === visit.date);
  return shared ? visit.id.replace(/-/g, "").slice(0, 8) : "";
}
