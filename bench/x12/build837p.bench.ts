// build837P for a large claim (12 diagnoses, 50 service lines), beside a plain join of the same
// segments: the difference is what cleaning, amounts and counting cost on top of writing the text.
import { bench, describe } from "vitest";
import { build837P, claimSegments, joinSegments } from "../../ui/src/x12";
import type { ClaimInput } from "../../ui/src/x12";

const claim: ClaimInput = {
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
    clinic_address_zip: "90001",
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
  icd10Codes: Array.from({ length: 12 }, (_, i) => ({ code: `M54.${i}` })),
  cptCodes: Array.from({ length: 50 }, (_, i) => ({ code: i % 2 ? "97811" : "97810", units: 1 + (i % 3), fee: 49.99 })),
  totalCharge: 0,
  priorAuthNumber: "AUTH123456",
};
const clock = () => 1_709_692_245_123;
const segments = claimSegments(claim, clock);

describe("837P, 12 diagnoses and 50 lines", () => {
  bench("build837P", () => {
    build837P(claim, clock);
  });
  bench("plain join of the same segments", () => {
    joinSegments(segments);
  });
});
