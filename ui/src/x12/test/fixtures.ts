import type { ClaimInput } from "../types";

/** A complete claim for one visit: two procedure lines, two diagnoses, no prior authorization. */
export function oneVisitClaim(): ClaimInput {
  return {
    clinic: {
      clinic_name: "Green Valley Acupuncture",
      clinic_phone: "(555) 123-4567",
      npi_number: "1234567893",
      tax_id: "12-3456789",
      oa_submitter_id: "OA123456",
      provider_first_name: "Lin",
      provider_last_name: "Zhao",
      clinic_address_street: "123 Main St",
      clinic_address_city: "Los Angeles",
      clinic_address_state: "CA",
      clinic_address_zip: "90001-1234",
    },
    patient: {
      first_name: "Mary Ann",
      last_name: "O'Neil",
      dob: "1980-07-15",
      gender: "Female",
      insurance_policy: "W123456789",
      insurance_group: "GRP001",
    },
    patientAddress: { street: "9 Elm Ave", city: "Pasadena", state: "CA", zip: "91101" },
    payerName: "Aetna",
    payerId: "60054",
    serviceDate: "2024-03-05",
    icd10Codes: [
      { code: "M54.5", description: "Low back pain" },
      { code: "F41.1", description: "Generalized anxiety disorder" },
    ],
    cptCodes: [
      { code: "97810", description: "Acupuncture, initial 15 min", units: 1, fee: 80 },
      { code: "97811", description: "Acupuncture, each addl 15 min", units: 3, fee: 50 },
    ],
    totalCharge: 230,
  };
}

/** A clock stopped at one instant: 2024-03-06 02:30:45.123 UTC, which is 2024-03-05 18:30 in Los Angeles. */
export const FROZEN_MS = Date.UTC(2024, 2, 6, 2, 30, 45, 123);
export const frozenClock = () => FROZEN_MS;
