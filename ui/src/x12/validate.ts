import { localDateKey } from "../lib/dates";
import { MAX_DIAGNOSES } from "./build837p";
import { cleanDiagnosisCode, cleanElement } from "./clean";
import { CLAIM_FIELDS, fieldProblem } from "./fields";
import type { ClaimInput, ClaimIssue } from "./types";

// A text is missing when it is empty or absent; a text of blanks counts as given.
// Amounts and counts stay plain decimals well inside the guide's 18-character numbers (SV102, SV104, CLM02).
const MAX_UNITS = 9999;
const MAX_FEE = 99999.99;

const missing = (value: unknown): boolean => value === undefined || value === null || value === "";

/**
 * Everything that stands between this input and a claim the clearinghouse accepts: first what is
 * missing, in form order, then every value that would be written in a form the guide refuses (see
 * CLAIM_FIELDS), then the service lines. `clock` gives the file's date: no date may lie after it.
 */
export function validateClaim(input: ClaimInput, clock: () => number = Date.now): ClaimIssue[] {
  const issues: ClaimIssue[] = [];
  const add = (field: string, message: string) => issues.push({ field, message });
  const { clinic, patient, patientAddress: address } = input;

  if (missing(clinic.npi_number)) add("NPI", "Provider NPI is required");
  if (missing(clinic.tax_id)) add("Tax ID", "Provider Tax ID is required");
  if (missing(clinic.oa_submitter_id))
    add("OA Submitter ID", "Office Ally Submitter ID is required (Settings → Claims)");
  if (missing(clinic.provider_first_name) || missing(clinic.provider_last_name)) {
    add("Provider Name", "Provider first and last name required");
  }
  if (
    missing(clinic.clinic_address_street) ||
    missing(clinic.clinic_address_city) ||
    missing(clinic.clinic_address_state) ||
    missing(clinic.clinic_address_zip)
  ) {
    add("Clinic Address", "Complete clinic address required (Settings → Clinic)");
  }
  if (missing(clinic.clinic_name)) add("Clinic Name", "Clinic name is required");
  if (missing(clinic.clinic_phone)) add("Clinic Phone", "Clinic phone is required");
  if (missing(patient.first_name) || missing(patient.last_name)) {
    add("Patient Name", "Patient first and last name required");
  }
  if (missing(patient.dob)) add("Patient DOB", "Patient date of birth is required");
  if (missing(patient.insurance_policy)) add("Member ID", "Insurance member/policy ID is required");
  if (missing(address.street) || missing(address.city) || missing(address.state) || missing(address.zip)) {
    add("Patient Address", "Complete patient address required");
  }
  if (missing(input.payerId)) add("Payer ID", "Office Ally Payer ID is required");
  if (missing(input.payerName)) add("Payer Name", "Payer name is required");
  if (input.icd10Codes.length === 0) add("ICD-10", "At least one diagnosis code is required");
  if (input.cptCodes.length === 0) add("CPT", "At least one procedure code is required");

  const today = localDateKey(new Date(clock())).replace(/-/g, "");
  for (const rule of CLAIM_FIELDS) {
    const problem = fieldProblem(rule, input, today);
    if (problem) add(rule.label, problem);
  }
  // The codes come from the visit; the file holds them as letters and digits (HI: at most 30, SV101: 48).
  input.icd10Codes.slice(0, MAX_DIAGNOSES).forEach((entry, i) => {
    const code = cleanDiagnosisCode(entry.code);
    if (!/^[A-Z0-9]{1,30}$/.test(code))
      add("ICD-10", `Diagnosis ${i + 1}: the code must be letters and digits (e.g. M54.5)`);
  });
  input.cptCodes.forEach((line, i) => {
    const name = `Line ${i + 1}${line.code ? ` (${line.code})` : ""}`;
    if (!/^[A-Za-z0-9]{1,48}$/.test(cleanElement(line.code)))
      add("CPT", `${name}: the code must be letters and digits (e.g. 97810)`);
    const units = Number(line.units);
    if (!Number.isInteger(units) || units < 1) {
      add("CPT", `${name}: units must be a whole number of at least 1`);
    } else if (units > MAX_UNITS) {
      add("CPT", `${name}: units must be at most ${MAX_UNITS}`);
    }
    const fee = Number(line.fee);
    if (!Number.isFinite(fee) || fee < 0) {
      add("CPT", `${name}: fee must be a number of at least 0`);
    } else if (fee > MAX_FEE) {
      add("CPT", `${name}: fee must be at most ${MAX_FEE}`);
    }
  });
  return issues;
}
