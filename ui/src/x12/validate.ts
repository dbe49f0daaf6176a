import { cleanElement } from "./clean";
import { isRealDate } from "./dates";
import type { ClaimInput, ClaimIssue } from "./types";

// A text is missing when it is empty or absent; a text of blanks counts as given.
const MAX_SUBMITTER_ID = 15;

const missing = (value: unknown): boolean => value === undefined || value === null || value === "";

/** Everything that stands between this input and a claim the clearinghouse accepts, in form order. */
export function validateClaim(input: ClaimInput): ClaimIssue[] {
  const issues: ClaimIssue[] = [];
  const add = (field: string, message: string) => issues.push({ field, message });
  const { clinic, patient, patientAddress: address } = input;

  if (missing(clinic.npi_number)) add("NPI", "Provider NPI is required");
  if (missing(clinic.tax_id)) add("Tax ID", "Provider Tax ID is required");
  if (missing(clinic.oa_submitter_id)) {
    add("OA Submitter ID", "Office Ally Submitter ID is required (Settings → Claims)");
  } else if (cleanElement(clinic.oa_submitter_id).length > MAX_SUBMITTER_ID) {
    // The interchange header and the group header both hold at most 15 characters of it.
    add("OA Submitter ID", `Office Ally Submitter ID must be at most ${MAX_SUBMITTER_ID} characters`);
  }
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
  if (missing(patient.dob)) {
    add("Patient DOB", "Patient date of birth is required");
  } else if (!isRealDate(cleanElement(patient.dob))) {
    add("Patient DOB", "Patient date of birth must be a real date (YYYY-MM-DD)");
  }
  if (missing(patient.insurance_policy)) add("Member ID", "Insurance member/policy ID is required");
  if (missing(address.street) || missing(address.city) || missing(address.state) || missing(address.zip)) {
    add("Patient Address", "Complete patient address required");
  }
  if (missing(input.payerId)) add("Payer ID", "Office Ally Payer ID is required");
  if (missing(input.payerName)) add("Payer Name", "Payer name is required");
  if (input.icd10Codes.length === 0) add("ICD-10", "At least one diagnosis code is required");
  if (input.cptCodes.length === 0) add("CPT", "At least one procedure code is required");

  if (!isRealDate(cleanElement(input.serviceDate))) {
    add("Service Date", "Service date must be a real date (YYYY-MM-DD)");
  }
  input.cptCodes.forEach((line, i) => {
    const name = `Line ${i + 1}${line.code ? ` (${line.code})` : ""}`;
    const units = Number(line.units);
    if (!Number.isInteger(units) || units < 1) {
      add("CPT", `${name}: units must be a whole number of at least 1`);
    }
    const fee = Number(line.fee);
    if (!Number.isFinite(fee) || fee < 0) add("CPT", `${name}: fee must be a number of at least 0`);
  });
  return issues;
}
