// What the reports and letters read beside the stored records: the drafts they save into a visit (a
// missing or unreadable text counts as absent), the clinic's address and the tag of a visit's files.
import type { ClinicProfile, Visit } from "../host";
import { isObject, readJson } from "../lib/json";

export function readObject(text: string | null | undefined): Record<string, unknown> | null {
  const value = readJson(text);
  return isObject(value) ? value : null;
}

/** The first text that is present. */
export function firstText(...choices: unknown[]): string {
  for (const c of choices) if (typeof c === "string" && c !== "") return c;
  return "";
}

/** The profile's one-line address, or the street, city, state and zip that are present. */
export function clinicAddress(clinic: ClinicProfile | null): string {
  if (!clinic) return "";
  if (clinic.clinic_address) return clinic.clinic_address;
  return [
    clinic.clinic_address_street,
    clinic.clinic_address_city,
    clinic.clinic_address_state,
    clinic.clinic_address_zip,
  ]
    .filter((p): p is string => typeof p === "string" && p !== "")
    .join(", ");
}

/** A short tag from the visit's id that tells two documents of one date apart. */
export function visitTag(visit: Visit, visits: Visit[]): string {
  const shared = visits.some((v) => v.id !== visit.id && v.date === visit.date);
  return shared ? visit.id.replace(/-/g, "").slice(0, 8) : "";
}
