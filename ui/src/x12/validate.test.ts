import { describe, expect, it } from "vitest";
import { oneVisitClaim } from "./test/fixtures";
import type { ClaimInput } from "./types";
import { validateClaim } from "./validate";

type Change = (claim: ClaimInput) => void;

const EVERY_ISSUE = [
  { field: "NPI", message: "Provider NPI is required" },
  { field: "Tax ID", message: "Provider Tax ID is required" },
  { field: "OA Submitter ID", message: "Office Ally Submitter ID is required (Settings → Claims)" },
  { field: "Provider Name", message: "Provider first and last name required" },
  { field: "Clinic Address", message: "Complete clinic address required (Settings → Clinic)" },
  { field: "Clinic Name", message: "Clinic name is required" },
  { field: "Clinic Phone", message: "Clinic phone is required" },
  { field: "Patient Name", message: "Patient first and last name required" },
  { field: "Patient DOB", message: "Patient date of birth is required" },
  { field: "Member ID", message: "Insurance member/policy ID is required" },
  { field: "Patient Address", message: "Complete patient address required" },
  { field: "Payer ID", message: "Office Ally Payer ID is required" },
  { field: "Payer Name", message: "Payer name is required" },
  { field: "ICD-10", message: "At least one diagnosis code is required" },
  { field: "CPT", message: "At least one procedure code is required" },
  { field: "Service Date", message: "Service date must be a real date (YYYY-MM-DD)" },
];

function emptyClaim(): ClaimInput {
  const claim = oneVisitClaim();
  for (const record of [claim.clinic, claim.patient, claim.patientAddress] as unknown as Record<
    string,
    string
  >[]) {
    for (const key of Object.keys(record)) record[key] = "";
  }
  return {
    ...claim,
    payerName: "",
    payerId: "",
    serviceDate: "",
    icd10Codes: [],
    cptCodes: [],
    totalCharge: 0,
  };
}

function issuesAfter(change: Change) {
  const claim = oneVisitClaim();
  change(claim);
  return validateClaim(claim);
}

describe("validateClaim", () => {
  it("passes a complete claim", () => {
    expect(validateClaim(oneVisitClaim())).toEqual([]);
  });

  it("lists every missing item once, in form order", () => {
    expect(validateClaim(emptyClaim())).toEqual(EVERY_ISSUE);
  });

  const single: [string, Change, string][] = [
    ["NPI", (c) => (c.clinic.npi_number = ""), "NPI"],
    ["tax id", (c) => (c.clinic.tax_id = ""), "Tax ID"],
    ["submitter id", (c) => (c.clinic.oa_submitter_id = ""), "OA Submitter ID"],
    ["provider first name", (c) => (c.clinic.provider_first_name = ""), "Provider Name"],
    ["provider last name", (c) => (c.clinic.provider_last_name = ""), "Provider Name"],
    ["clinic street", (c) => (c.clinic.clinic_address_street = ""), "Clinic Address"],
    ["clinic city", (c) => (c.clinic.clinic_address_city = ""), "Clinic Address"],
    ["clinic state", (c) => (c.clinic.clinic_address_state = ""), "Clinic Address"],
    ["clinic ZIP", (c) => (c.clinic.clinic_address_zip = ""), "Clinic Address"],
    ["clinic name", (c) => (c.clinic.clinic_name = ""), "Clinic Name"],
    ["clinic phone", (c) => (c.clinic.clinic_phone = ""), "Clinic Phone"],
    ["patient first name", (c) => (c.patient.first_name = ""), "Patient Name"],
    ["patient last name", (c) => (c.patient.last_name = ""), "Patient Name"],
    ["date of birth", (c) => (c.patient.dob = ""), "Patient DOB"],
    ["member id", (c) => (c.patient.insurance_policy = ""), "Member ID"],
    ["patient street", (c) => (c.patientAddress.street = ""), "Patient Address"],
    ["patient city", (c) => (c.patientAddress.city = ""), "Patient Address"],
    ["patient state", (c) => (c.patientAddress.state = ""), "Patient Address"],
    ["patient ZIP", (c) => (c.patientAddress.zip = ""), "Patient Address"],
    ["payer id", (c) => (c.payerId = ""), "Payer ID"],
    ["payer name", (c) => (c.payerName = ""), "Payer Name"],
    ["diagnoses", (c) => (c.icd10Codes = []), "ICD-10"],
    ["procedures", (c) => (c.cptCodes = []), "CPT"],
  ];
  it.each(single)("a missing %s gives exactly one issue", (_, change, field) => {
    const issues = issuesAfter(change);
    expect(issues).toEqual([EVERY_ISSUE.find((issue) => issue.field === field)]);
  });

  it("counts a field of blanks as filled", () => {
    expect(issuesAfter((c) => (c.clinic.provider_first_name = "   "))).toEqual([]);
  });

  it("treats absent texts like empty ones", () => {
    expect(issuesAfter((c) => delete (c.clinic as Partial<ClaimInput["clinic"]>).npi_number)).toEqual([
      EVERY_ISSUE[0],
    ]);
  });

  const dates: [string, string, boolean][] = [
    ["a leap day", "2024-02-29", true],
    ["a date with blanks around it", " 2024-03-05 ", true],
    ["a day that does not exist", "2023-02-29", false],
    ["month 13", "2024-13-01", false],
    ["day 0", "2024-03-00", false],
    ["another format", "03/05/2024", false],
    ["a two-digit year", "24-03-05", false],
    ["text", "yesterday", false],
  ];
  it.each(dates)("a date of birth or service date of %s is accepted: %s", (_, date, ok) => {
    const dob = issuesAfter((c) => (c.patient.dob = date));
    const service = issuesAfter((c) => (c.serviceDate = date));
    expect(dob).toEqual(
      ok
        ? []
        : [{ field: "Date of Birth", message: "Patient date of birth must be a real date (YYYY-MM-DD)" }],
    );
    expect(service).toEqual(
      ok ? [] : [{ field: "Service Date", message: "Service date must be a real date (YYYY-MM-DD)" }],
    );
  });

  const lines: [string, number, number, string[]][] = [
    ["a normal line", 2, 50, []],
    ["a free line", 1, 0, []],
    ["zero units", 0, 80, ["Line 1 (97810): units must be a whole number of at least 1"]],
    ["negative units", -2, 80, ["Line 1 (97810): units must be a whole number of at least 1"]],
    ["a fraction of a unit", 1.5, 80, ["Line 1 (97810): units must be a whole number of at least 1"]],
    [
      "units that are not a number",
      Number.NaN,
      80,
      ["Line 1 (97810): units must be a whole number of at least 1"],
    ],
    ["a negative fee", 1, -0.01, ["Line 1 (97810): fee must be a number of at least 0"]],
    ["a fee that is not a number", 1, Number.NaN, ["Line 1 (97810): fee must be a number of at least 0"]],
    [
      "units the file could not write as a plain number",
      1e21,
      80,
      ["Line 1 (97810): units must be at most 9999"],
    ],
    ["a fee past what an amount holds", 1, 100000, ["Line 1 (97810): fee must be at most 99999.99"]],
    [
      "both wrong",
      0,
      -5,
      [
        "Line 1 (97810): units must be a whole number of at least 1",
        "Line 1 (97810): fee must be a number of at least 0",
      ],
    ],
  ];
  it.each(lines)("checks the units and fee of %s", (_, units, fee, messages) => {
    const issues = issuesAfter((c) => (c.cptCodes[0] = { code: "97810", units, fee }));
    expect(issues).toEqual(messages.map((message) => ({ field: "CPT", message })));
  });

  it("names the line by its number when it has no code", () => {
    const issues = issuesAfter((c) => (c.cptCodes[1] = { code: "", units: 0, fee: 1 }));
    expect(issues).toEqual([
      { field: "CPT", message: "Line 2: the code must be letters and digits (e.g. 97810)" },
      { field: "CPT", message: "Line 2: units must be a whole number of at least 1" },
    ]);
  });

  it.each([
    [
      "a diagnosis code in other letters",
      (c: ClaimInput) => (c.icd10Codes[1] = { code: "Ｍ54.5" }),
      "ICD-10",
      "Diagnosis 2: the code must be letters and digits (e.g. M54.5)",
    ],
    [
      "a diagnosis code of separators",
      (c: ClaimInput) => (c.icd10Codes[0] = { code: "~" }),
      "ICD-10",
      "Diagnosis 1: the code must be letters and digits (e.g. M54.5)",
    ],
    [
      "a procedure code with a blank inside",
      (c: ClaimInput) => (c.cptCodes[0]!.code = "978 10"),
      "CPT",
      "Line 1 (978 10): the code must be letters and digits (e.g. 97810)",
    ],
  ])("refuses %s before the file is built", (_, change, field, message) => {
    expect(issuesAfter(change)).toEqual([{ field, message }]);
  });

  it("checks only the diagnoses the file holds (the first twelve)", () => {
    expect(
      issuesAfter(
        (c) => (c.icd10Codes = [...Array.from({ length: 12 }, () => ({ code: "M54.5" })), { code: "诊断" }]),
      ),
    ).toEqual([]);
  });
});
