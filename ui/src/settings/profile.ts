// The settings form and the clinic profile record it reads and writes.
import type { ClinicProfile, ClinicProfileUpdate } from "../host";
import type { CptCode } from "../lib/billingCodes";
import { readJson } from "../lib/json";
import { personName } from "../records";

/** The form's text fields, each sent under its own profile key. */
export const FIELD_KEYS = [
  "clinic_name",
  "clinic_address_street",
  "clinic_address_city",
  "clinic_address_state",
  "clinic_address_zip",
  "clinic_phone",
  "clinic_fax",
  "provider_first_name",
  "provider_last_name",
  "provider_credentials",
  "npi_number",
  "state_license",
  "tax_id",
  "oa_submitter_id",
] as const;

export type FieldKey = (typeof FIELD_KEYS)[number];
export type SettingsFields = Record<FieldKey, string>;

/** One default procedure row. */
export type CptRow = CptCode;

export function defaultCptRows(): CptRow[] {
  return [
    { code: "97810", description: "Acupuncture, initial 15 min", units: 1, fee: 80 },
    { code: "97811", description: "Acupuncture, each addl 15 min", units: 3, fee: 50 },
  ];
}

export const newCptRow = (): CptRow => ({ code: "", description: "", units: 1, fee: 0 });

export function emptyFields(): SettingsFields {
  return Object.fromEntries(FIELD_KEYS.map((k) => [k, ""])) as SettingsFields;
}

/** The form's values from a stored profile; null values become empty texts. */
export function fieldsFromProfile(profile: ClinicProfile): SettingsFields {
  return Object.fromEntries(FIELD_KEYS.map((k) => [k, profile[k] ?? ""])) as SettingsFields;
}

/** The stored rows, or the two default rows when the text is empty, unreadable, not an array or empty. */
export function cptRowsFromText(text: string | null | undefined): CptRow[] {
  const parsed = readJson(text);
  if (!Array.isArray(parsed) || parsed.length === 0) return defaultCptRows();
  return parsed.map((entry) =>
    entry !== null && typeof entry === "object" ? { ...(entry as CptRow) } : (entry as CptRow),
  );
}

const joinFilled = (parts: string[], separator: string) => parts.filter((p) => p !== "").join(separator);

/** "street, city, state, zip" with the empty pieces left out; empty when nothing is filled. */
export function composeAddress(f: SettingsFields): string {
  const place = joinFilled([f.clinic_address_city, f.clinic_address_state, f.clinic_address_zip], ", ");
  return joinFilled([f.clinic_address_street, place], ", ");
}

/** The provider's full name by the same rule as a patient's, so a Chinese name reads family name first. */
export function composeProviderName(f: SettingsFields): string {
  return personName(f.provider_first_name, f.provider_last_name);
}

/**
 * The record to store: every filled field as typed (empty ones left out, so the host clears them), the
 * composed address and provider name, and always the procedure rows as compact JSON.
 */
export function profileUpdate(f: SettingsFields, rows: readonly CptRow[]): ClinicProfileUpdate {
  const ordered: [keyof ClinicProfileUpdate, string][] = [
    ["clinic_name", f.clinic_name],
    ["clinic_address", composeAddress(f)],
    ["clinic_address_street", f.clinic_address_street],
    ["clinic_address_city", f.clinic_address_city],
    ["clinic_address_state", f.clinic_address_state],
    ["clinic_address_zip", f.clinic_address_zip],
    ["clinic_phone", f.clinic_phone],
    ["clinic_fax", f.clinic_fax],
    ["provider_name", composeProviderName(f)],
    ["provider_first_name", f.provider_first_name],
    ["provider_last_name", f.provider_last_name],
    ["provider_credentials", f.provider_credentials],
    ["npi_number", f.npi_number],
    ["state_license", f.state_license],
    ["tax_id", f.tax_id],
    ["oa_submitter_id", f.oa_submitter_id],
  ];
  const data: ClinicProfileUpdate = {};
  for (const [key, value] of ordered) if (value !== "") data[key] = value;
  data.default_cpt_codes = JSON.stringify(rows);
  return data;
}
