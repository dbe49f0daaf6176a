// The claim's fields as the 837P guide (005010X222A1) takes them: for each value, the element it is
// written into, the lengths that element allows, the form the clearinghouse expects and what to tell
// the practitioner otherwise. The same table cleans the values for the file (build837p) and checks them
// before one is built (validateClaim), so nothing is written that the checks did not see.
import { localDateKey } from "../lib/dates";
import { cleanDate, cleanElement, digitsOf } from "./clean";
import { isRealDate } from "./dates";
import type { ClaimInput } from "./types";

/** Where one value stands in the file: the segment (found by its leading elements) and the element's position. */
export interface ElementAt {
  tag: string;
  lead: readonly string[];
  position: number;
}

export interface ClaimFieldRule {
  /** Where the form keeps the value; the claim page marks that field with `label`. */
  path: string;
  /** The value's name as the claim page labels it; the issue's `field`. */
  label: string;
  /** The element as the guide names it, and where it stands in the file. */
  element: string;
  at: ElementAt;
  /** Lengths of the value as written; min 0 where the element may stay empty. */
  min: number;
  max: number;
  /** The value as the file carries it. */
  clean: (input: ClaimInput) => string;
  /** The value as typed, to tell a missing value (the presence checks report it) from one cleaning emptied. */
  raw: (input: ClaimInput) => unknown;
  /** What is wrong with the value's form, or null; `typed` is the value cleaned but not reduced. */
  check?: (written: string, today: string, typed: string) => string | null;
  /** Names, which must read as on the insurance card when they hold other characters. */
  cardName?: boolean;
  /** Checked also when missing (no presence check covers it). */
  always?: boolean;
}

const at = (tag: string, lead: readonly string[], position: number): ElementAt => ({ tag, lead, position });

const stripped = (value: unknown) => cleanElement(value).replace(/-/g, "");

/** The USPS codes of the states, the District of Columbia, the territories and the military post offices. */
export const STATE_CODES = new Set(
  (
    "AL AK AZ AR CA CO CT DE FL GA HI ID IL IN IA KS KY LA ME MD MA MI MN MS MO MT NE NV NH NJ NM NY NC ND OH OK " +
    "OR PA RI SC SD TN TX UT VT VA WA WV WI WY DC AS GU MP PR VI FM MH PW AA AE AP"
  ).split(" "),
);

/** An NPI: ten digits whose last is the Luhn check digit over the prefix 80840 and the first nine. */
export function isValidNpi(npi: string): boolean {
  if (!/^\d{10}$/.test(npi)) return false;
  let sum = 0;
  const digits = `80840${npi}`;
  for (let i = digits.length - 1, double = false; i >= 0; i--, double = !double) {
    let d = Number(digits[i]);
    if (double) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    sum += d;
  }
  return sum % 10 === 0;
}

const digits = (expected: string, pattern: RegExp, label: string) => (written: string) =>
  pattern.test(written) ? null : `${label} must be ${expected}`;

const stateCode = (label: string) => (written: string) =>
  STATE_CODES.has(written) ? null : `${label} must be a two-letter state code (e.g. CA)`;

// `today` and the written date are both eight digits, so their text order is their date order.
const pastDate = (what: string) => (written: string, today: string, typed: string) => {
  if (!isRealDate(typed)) return `${what} must be a real date (YYYY-MM-DD)`;
  return written > today ? `${what} cannot be after today` : null;
};

type Section = "clinic" | "patient" | "patientAddress";
const from =
  (section: Section, key: string) =>
  (input: ClaimInput): unknown =>
    (input[section] as unknown as Record<string, unknown>)[key];

function rule(
  section: Section | null,
  key: string,
  label: string,
  element: string,
  place: ElementAt,
  [min, max]: [number, number],
  extra: Partial<Pick<ClaimFieldRule, "check" | "cardName" | "always">> & {
    clean?: (value: unknown) => string;
  } = {},
): ClaimFieldRule {
  const raw = section
    ? from(section, key)
    : (input: ClaimInput) => (input as unknown as Record<string, unknown>)[key];
  const clean = extra.clean ?? cleanElement;
  return {
    path: section ? `${section}.${key}` : key,
    label,
    element,
    at: place,
    min,
    max,
    raw,
    clean: (input) => clean(raw(input)),
    ...(extra.check ? { check: extra.check } : {}),
    ...(extra.cardName ? { cardName: true } : {}),
    ...(extra.always ? { always: true } : {}),
  };
}

/** The submitter contact's name (PER02): the provider's first and last name in one element. */
export const CONTACT_NAME = "clinic.provider_first_name clinic.provider_last_name";

/** Every value of the claim that comes from the form, in the form's order. */
export const CLAIM_FIELDS: readonly ClaimFieldRule[] = [
  rule(
    "clinic",
    "provider_first_name",
    "Provider First Name",
    "NM104 (2010AA)",
    at("NM1", ["85"], 4),
    [0, 35],
  ),
  rule("clinic", "provider_last_name", "Provider Last Name", "NM103 (2010AA)", at("NM1", ["85"], 3), [1, 60]),
  {
    // The submitter's contact: both names in one element.
    ...rule("clinic", "provider_last_name", "Provider Name", "PER02 (1000A)", at("PER", ["IC"], 2), [1, 60]),
    path: CONTACT_NAME,
    clean: (input) =>
      cleanElement(`${input.clinic.provider_first_name ?? ""} ${input.clinic.provider_last_name ?? ""}`),
  },
  rule("clinic", "clinic_name", "Clinic Name", "NM103 (1000A)", at("NM1", ["41"], 3), [1, 60]),
  rule("clinic", "clinic_address_street", "Clinic Street Address", "N301 (2010AA)", at("N3", [], 1), [1, 55]),
  rule("clinic", "clinic_address_city", "Clinic City", "N401 (2010AA)", at("N4", [], 1), [2, 30]),
  rule("clinic", "clinic_address_state", "Clinic State", "N402 (2010AA)", at("N4", [], 2), [2, 2], {
    clean: (v) => cleanElement(v).toUpperCase(),
    check: stateCode("Clinic State"),
  }),
  rule("clinic", "clinic_address_zip", "Clinic ZIP Code", "N403 (2010AA)", at("N4", [], 3), [9, 9], {
    clean: stripped,
    check: (w) => (/^\d{9}$/.test(w) ? null : "Clinic ZIP Code must be the 9-digit ZIP+4 (e.g. 90001-1234)"),
  }),
  rule("clinic", "clinic_phone", "Clinic Phone", "PER04 (1000A)", at("PER", ["IC"], 4), [10, 10], {
    clean: digitsOf,
    check: digits("10 digits (area code and number)", /^\d{10}$/, "Clinic Phone"),
  }),
  rule("clinic", "npi_number", "NPI Number", "NM109 (2010AA)", at("NM1", ["85"], 9), [10, 10], {
    check: (w) => (isValidNpi(w) ? null : "NPI must be 10 digits with a valid check digit"),
  }),
  rule("clinic", "tax_id", "Tax ID", "REF02 (2010AA)", at("REF", ["EI"], 2), [9, 9], {
    clean: stripped,
    check: digits("9 digits (EIN, e.g. 12-3456789)", /^\d{9}$/, "Tax ID"),
  }),
  rule("clinic", "oa_submitter_id", "Office Ally Submitter ID", "GS02", at("GS", [], 2), [2, 15]),
  rule("patient", "first_name", "Patient First Name", "NM104 (2010BA)", at("NM1", ["IL"], 4), [0, 35], {
    cardName: true,
  }),
  rule("patient", "last_name", "Patient Last Name", "NM103 (2010BA)", at("NM1", ["IL"], 3), [1, 60], {
    cardName: true,
  }),
  rule("patient", "dob", "Date of Birth", "DMG02 (2010BA)", at("DMG", [], 2), [8, 8], {
    clean: cleanDate,
    check: pastDate("Patient date of birth"),
  }),
  rule("patient", "insurance_policy", "Member ID", "NM109 (2010BA)", at("NM1", ["IL"], 9), [2, 80], {
    cardName: true,
  }),
  rule("patient", "insurance_group", "Group Number", "SBR03 (2000B)", at("SBR", [], 3), [0, 50], {
    cardName: true,
  }),
  rule("patientAddress", "street", "Patient Street Address", "N301 (2010BA)", at("N3", [], 1), [1, 55]),
  rule("patientAddress", "city", "Patient City", "N401 (2010BA)", at("N4", [], 1), [2, 30]),
  rule("patientAddress", "state", "Patient State", "N402 (2010BA)", at("N4", [], 2), [2, 2], {
    clean: (v) => cleanElement(v).toUpperCase(),
    check: stateCode("Patient State"),
  }),
  rule("patientAddress", "zip", "Patient ZIP Code", "N403 (2010BA)", at("N4", [], 3), [5, 9], {
    clean: stripped,
    check: (w) =>
      /^(\d{5}|\d{9})$/.test(w) ? null : "Patient ZIP Code must be 5 or 9 digits (e.g. 89501 or 89501-1234)",
  }),
  rule(null, "payerName", "Payer Name", "NM103 (2010BB)", at("NM1", ["PR"], 3), [1, 60], { cardName: true }),
  rule(null, "payerId", "Payer ID", "NM109 (2010BB)", at("NM1", ["PR"], 9), [2, 80]),
  rule(null, "priorAuthNumber", "Prior Authorization Number", "REF02 (2300)", at("REF", ["G1"], 2), [0, 50]),
  rule(null, "serviceDate", "Service Date", "DTP03 (2400)", at("DTP", ["472"], 3), [8, 8], {
    clean: cleanDate,
    check: pastDate("Service date"),
    always: true,
  }),
];

/** The rule of one form value. */
export function fieldRule(path: string): ClaimFieldRule | undefined {
  return CLAIM_FIELDS.find((r) => r.path === path);
}

/** The labels of every rule that reads this form value (the value's own, and any it shares an element with). */
export function ruleLabels(path: string): string[] {
  return CLAIM_FIELDS.filter((r) => r.path.split(" ").includes(path)).map((r) => r.label);
}

/** The value as the file carries it, cleaned by its rule. */
export function written(input: ClaimInput, path: string): string {
  const found = fieldRule(path);
  if (!found) throw new Error(`no claim field ${path}`);
  return found.clean(input);
}

const PRINTABLE = /^[\x20-\x7e]*$/;
const missing = (value: unknown) => value === undefined || value === null || value === "";

/**
 * What is wrong with one value as it would be written, or null. A missing value is the presence
 * checks' to report (but for a rule that is checked `always`); a value that cleaning leaves empty, that
 * is too long or of the wrong form is this one's. Nothing is cut to fit: a long value is an issue.
 */
export function fieldProblem(rule: ClaimFieldRule, input: ClaimInput, today: string): string | null {
  const raw = rule.raw(input);
  if (missing(raw) && !rule.always) return null;
  const value = rule.clean(input);
  if (!PRINTABLE.test(value)) {
    return rule.cardName
      ? `${rule.label} must be written in English letters, as it stands on the insurance card`
      : `${rule.label} must use only English letters, digits and common punctuation`;
  }
  if (rule.check && (value !== "" || rule.always)) {
    const wrong = rule.check(value, today, cleanElement(raw));
    if (wrong) return wrong;
  }
  if (value.length < rule.min) {
    return value === ""
      ? `${rule.label} must not be empty or only blanks and * ~ : ^`
      : `${rule.label} must be at least ${rule.min} characters`;
  }
  if (value.length > rule.max) return `${rule.label} must be at most ${rule.max} characters`;
  return null;
}

/**
 * What is wrong with the clinic's own values, by their profile key, under the same rules the claim
 * applies. A value spread over one element with another (the two provider names) is named by the last.
 * Empty values are not reported here: the claim page asks for them.
 */
export function clinicFieldProblems(
  clinic: Partial<Record<string, string>>,
  clock: () => number = Date.now,
): Record<string, string> {
  const input = { clinic, patient: {}, patientAddress: {} } as unknown as ClaimInput;
  const today = localDateKey(new Date(clock())).replace(/-/g, "");
  const problems: Record<string, string> = {};
  for (const rule of CLAIM_FIELDS) {
    if (!rule.path.startsWith("clinic.")) continue;
    const key = rule.path.split(" ").at(-1)!.slice("clinic.".length);
    const problem = fieldProblem(rule, input, today);
    if (problem && !(key in problems)) problems[key] = problem;
  }
  return problems;
}
