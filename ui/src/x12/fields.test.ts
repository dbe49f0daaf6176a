import { describe, expect, it } from "vitest";
import { build837P } from "./build837p";
import { CLAIM_FIELDS, isValidNpi } from "./fields";
import { frozenClock, oneVisitClaim } from "./test/fixtures";
import { parseStrict } from "./test/strictParse";
import type { ClaimInput } from "./types";
import { validateClaim } from "./validate";

type Change = (claim: ClaimInput) => void;

const claimWith = (change: Change) => {
  const claim = oneVisitClaim();
  change(claim);
  return claim;
};
const issuesOf = (change: Change) => validateClaim(claimWith(change), frozenClock);

const CARD = "must be written in English letters, as it stands on the insurance card";

// Inputs a clearinghouse refuses though the presence checks pass: each gives exactly one issue, and the
// corrected value none. The frozen clock's date is 2024-03-05 or 2024-03-06, as the zone has it.
const REFUSED: [string, Change, string, string, Change][] = [
  [
    "a clinic name with an emoji",
    (c) => (c.clinic.clinic_name = "Green Valley 🌿"),
    "Clinic Name",
    "Clinic Name must use only English letters, digits and common punctuation",
    (c) => (c.clinic.clinic_name = "Green Valley"),
  ],
  [
    "a patient name in Chinese",
    (c) => (c.patient.last_name = "王"),
    "Patient Last Name",
    `Patient Last Name ${CARD}`,
    (c) => (c.patient.last_name = "Wang"),
  ],
  [
    "a patient first name with an accent",
    (c) => (c.patient.first_name = "José"),
    "Patient First Name",
    `Patient First Name ${CARD}`,
    (c) => (c.patient.first_name = "Jose"),
  ],
  [
    "a payer name in Chinese",
    (c) => (c.payerName = "平安保险"),
    "Payer Name",
    `Payer Name ${CARD}`,
    (c) => (c.payerName = "Ping An"),
  ],
  [
    "a 96-character clinic name",
    (c) => (c.clinic.clinic_name = "C".repeat(96)),
    "Clinic Name",
    "Clinic Name must be at most 60 characters",
    (c) => (c.clinic.clinic_name = "C".repeat(60)),
  ],
  [
    "a provider contact name of 98 characters",
    (c) => {
      c.clinic.provider_first_name = "F".repeat(35);
      c.clinic.provider_last_name = "L".repeat(60);
    },
    "Provider Name",
    "Provider Name must be at most 60 characters",
    (c) => (c.clinic.provider_last_name = "L".repeat(24)),
  ],
  [
    "a 41-character patient first name",
    (c) => (c.patient.first_name = "M".repeat(41)),
    "Patient First Name",
    "Patient First Name must be at most 35 characters",
    (c) => (c.patient.first_name = "M".repeat(35)),
  ],
  [
    "a 70-character clinic street",
    (c) => (c.clinic.clinic_address_street = "S".repeat(70)),
    "Clinic Street Address",
    "Clinic Street Address must be at most 55 characters",
    (c) => (c.clinic.clinic_address_street = "S".repeat(55)),
  ],
  [
    "a 45-character patient city",
    (c) => (c.patientAddress.city = "R".repeat(45)),
    "Patient City",
    "Patient City must be at most 30 characters",
    (c) => (c.patientAddress.city = "R".repeat(30)),
  ],
  [
    "a 70-character group number",
    (c) => (c.patient.insurance_group = "G".repeat(70)),
    "Group Number",
    "Group Number must be at most 50 characters",
    (c) => (c.patient.insurance_group = "G".repeat(50)),
  ],
  [
    "a 64-character prior authorization",
    (c) => (c.priorAuthNumber = "A".repeat(64)),
    "Prior Authorization Number",
    "Prior Authorization Number must be at most 50 characters",
    (c) => (c.priorAuthNumber = "A".repeat(50)),
  ],
  [
    "a last name of separators",
    (c) => (c.patient.last_name = "*~:^"),
    "Patient Last Name",
    "Patient Last Name must not be empty or only blanks and * ~ : ^",
    (c) => (c.patient.last_name = "O'Neil"),
  ],
  [
    "a last name of blanks",
    (c) => (c.patient.last_name = "   "),
    "Patient Last Name",
    "Patient Last Name must not be empty or only blanks and * ~ : ^",
    (c) => (c.patient.last_name = "O'Neil"),
  ],
  [
    "a 5-digit clinic ZIP",
    (c) => (c.clinic.clinic_address_zip = "90001"),
    "Clinic ZIP Code",
    "Clinic ZIP Code must be the 9-digit ZIP+4 (e.g. 90001-1234)",
    (c) => (c.clinic.clinic_address_zip = "900011234"),
  ],
  [
    "a patient ZIP of 7 digits",
    (c) => (c.patientAddress.zip = "89501-12"),
    "Patient ZIP Code",
    "Patient ZIP Code must be 5 or 9 digits (e.g. 89501 or 89501-1234)",
    (c) => (c.patientAddress.zip = "89501-1234"),
  ],
  [
    "a patient ZIP with letters",
    (c) => (c.patientAddress.zip = "8950A"),
    "Patient ZIP Code",
    "Patient ZIP Code must be 5 or 9 digits (e.g. 89501 or 89501-1234)",
    (c) => (c.patientAddress.zip = "89501"),
  ],
  [
    "a state written out",
    (c) => (c.patientAddress.state = "Nevada"),
    "Patient State",
    "Patient State must be a two-letter state code (e.g. CA)",
    (c) => (c.patientAddress.state = "NV"),
  ],
  [
    "a clinic state that is no state",
    (c) => (c.clinic.clinic_address_state = "XX"),
    "Clinic State",
    "Clinic State must be a two-letter state code (e.g. CA)",
    (c) => (c.clinic.clinic_address_state = "ca"),
  ],
  [
    "a phone with the country code",
    (c) => (c.clinic.clinic_phone = "+1 (555) 123-4567"),
    "Clinic Phone",
    "Clinic Phone must be 10 digits (area code and number)",
    (c) => (c.clinic.clinic_phone = "(555) 123-4567"),
  ],
  [
    "an NPI with a wrong check digit",
    (c) => (c.clinic.npi_number = "1234567890"),
    "NPI Number",
    "NPI must be 10 digits with a valid check digit",
    (c) => (c.clinic.npi_number = "1234567893"),
  ],
  [
    "a 5-digit NPI",
    (c) => (c.clinic.npi_number = "12345"),
    "NPI Number",
    "NPI must be 10 digits with a valid check digit",
    (c) => (c.clinic.npi_number = "1245319599"),
  ],
  [
    "a tax id of 8 digits",
    (c) => (c.clinic.tax_id = "12-345678"),
    "Tax ID",
    "Tax ID must be 9 digits (EIN, e.g. 12-3456789)",
    (c) => (c.clinic.tax_id = "123456789"),
  ],
  [
    "a one-character submitter id",
    (c) => (c.clinic.oa_submitter_id = "A"),
    "Office Ally Submitter ID",
    "Office Ally Submitter ID must be at least 2 characters",
    (c) => (c.clinic.oa_submitter_id = "AB"),
  ],
  [
    "a 16-character submitter id",
    (c) => (c.clinic.oa_submitter_id = "S".repeat(16)),
    "Office Ally Submitter ID",
    "Office Ally Submitter ID must be at most 15 characters",
    (c) => (c.clinic.oa_submitter_id = "S".repeat(15)),
  ],
  [
    "a one-character member id",
    (c) => (c.patient.insurance_policy = "W"),
    "Member ID",
    "Member ID must be at least 2 characters",
    (c) => (c.patient.insurance_policy = "W1"),
  ],
  [
    "a date of birth after today",
    (c) => (c.patient.dob = "2030-01-01"),
    "Date of Birth",
    "Patient date of birth cannot be after today",
    (c) => (c.patient.dob = "2024-03-04"),
  ],
  [
    "a service date after today",
    (c) => (c.serviceDate = "2024-04-01"),
    "Service Date",
    "Service date cannot be after today",
    (c) => (c.serviceDate = "2024-03-04"),
  ],
];

// The guide's maximum lengths of the elements the form fills, written out apart from the table so that
// a slip in the table shows.
const GUIDE_MAX: Record<string, number> = {
  NM103: 60,
  NM104: 35,
  NM109: 80,
  N301: 55,
  N401: 30,
  N402: 2,
  N403: 15,
  PER02: 60,
  PER04: 256,
  REF02: 50,
  SBR03: 50,
  GS02: 15,
  DMG02: 35,
  DTP03: 35,
};

describe("the claim field rules", () => {
  it.each(REFUSED)(
    "refuse %s, naming the field and what is expected, and accept it corrected",
    (_, wrong, field, message, fix) => {
      expect(issuesOf(wrong)).toEqual([{ field, message }]);
      expect(issuesOf((c) => (wrong(c), fix(c)))).toEqual([]);
    },
  );

  it("report after the fifteen presence checks, which keep their order", () => {
    const issues = issuesOf((c) => {
      c.clinic.npi_number = "12345";
      c.clinic.tax_id = "";
      c.payerName = "";
      c.patientAddress.state = "Nevada";
    });
    expect(issues.map((i) => i.field)).toEqual(["Tax ID", "Payer Name", "NPI Number", "Patient State"]);
  });

  it("write values in the form the guide asks for", () => {
    const text = build837P(
      claimWith((c) => {
        c.patientAddress.zip = "89501-1234";
        c.clinic.clinic_address_state = " ca ";
        c.clinic.tax_id = "12-3456789";
      }),
      frozenClock,
    );
    expect(text).toContain("\nN4*Pasadena*CA*895011234~");
    expect(text).toContain("\nN4*Los Angeles*CA*900011234~");
    expect(text).toContain("\nREF*EI*123456789~");
  });

  it("let a claim of every field at its longest pass the strict parser, every element within its lengths", () => {
    const claim = oneVisitClaim();
    for (const rule of CLAIM_FIELDS) {
      const [section, key] = rule.path.includes(".") ? rule.path.split(".") : [null, rule.path];
      const target = (
        section ? (claim as unknown as Record<string, Record<string, string>>)[section] : claim
      ) as Record<string, string>;
      if (rule.check || rule.path.includes(" ")) continue; // values of a fixed form keep the fixture's
      target[key!] = `${rule.label[0]}${"x".repeat(rule.max - 1)}`;
    }
    // Both provider names stand together in PER02: the longest last name that leaves room for the first.
    claim.clinic.provider_last_name = "L".repeat(60 - 36);
    claim.priorAuthNumber = "A".repeat(50);
    expect(validateClaim(claim, frozenClock)).toEqual([]);

    const { segments } = parseStrict(build837P(claim, frozenClock));
    for (const rule of CLAIM_FIELDS) {
      const segment = segments.find(
        (s) => s[0] === rule.at.tag && rule.at.lead.every((v, i) => s[i + 1] === v),
      );
      const holders = segments.filter(
        (s) => s[0] === rule.at.tag && rule.at.lead.every((v, i) => s[i + 1] === v),
      );
      expect(segment, rule.element).toBeDefined();
      // N3 and N4 stand twice (provider, then patient): the patient's are the second.
      const value = (rule.path.startsWith("patientAddress") ? holders[1] : holders[0])![rule.at.position]!;
      expect(value.length, `${rule.element} "${value}"`).toBeLessThanOrEqual(rule.max);
      expect(value.length, `${rule.element} in the guide`).toBeLessThanOrEqual(
        GUIDE_MAX[rule.element.split(" ")[0]!]!,
      );
      expect(value.length, `${rule.element} "${value}"`).toBeGreaterThanOrEqual(rule.min);
      if (!rule.check && !rule.path.includes(" ") && rule.path !== "clinic.provider_last_name") {
        expect(value.length, `${rule.element} written whole`).toBe(rule.max);
      }
    }
  });
});

describe("isValidNpi", () => {
  it.each(["1234567893", "1245319599", "1003000126"])("accepts %s", (npi) =>
    expect(isValidNpi(npi)).toBe(true),
  );
  it.each([
    "1234567890",
    "1234567894",
    "1245319598",
    "123456789",
    "12345678930",
    "123456789a",
    " 1234567893",
    "",
  ])("refuses %j", (npi) => expect(isValidNpi(npi)).toBe(false));
});
