import { cleanDiagnosisCode, cleanElement, genderCode } from "./clean";
import { CONTACT_NAME, written } from "./fields";
import { formatCents, lineCents } from "./money";
import type { ClaimInput } from "./types";

/** The clearinghouse's public interchange id (Office Ally). */
export const RECEIVER_ID = "330897513";
export const RECEIVER_NAME = "Office Ally";
/** Acupuncturist. */
export const PROVIDER_TAXONOMY = "171100000X";
/** Office. */
export const PLACE_OF_SERVICE = "11";
export const INTERCHANGE_VERSION = "00501";
export const GUIDE_VERSION = "005010X222A1";

const ELEMENT = "*";
const SEGMENT = "~";
const COMPONENT = ":";
const REPETITION = "^";
/** The HI segment holds at most this many diagnoses. */
export const MAX_DIAGNOSES = 12;

/** A segment as its identifier followed by its elements. */
export type Segment = readonly string[];

/** The milliseconds since the epoch modulo 10^9, as 9 digits. */
export function makeControlNumber(epochMs: number): string {
  return String(Math.floor(epochMs) % 1_000_000_000).padStart(9, "0");
}

const pad2 = (n: number) => String(n).padStart(2, "0");

// The interchange header is fixed-width, so only printable ASCII may go into its id fields.
const fixedWidth = (value: string, width: number) =>
  value
    .replace(/[^\x20-\x7e]/g, "")
    .padEnd(width, " ")
    .slice(0, width);

/**
 * The claim's segments from ISA through IEA. `clock` gives the epoch milliseconds; it is read once for
 * the envelope and once more for the claim id.
 */
export function claimSegments(input: ClaimInput, clock: () => number = Date.now): Segment[] {
  const startMs = clock();
  const control = makeControlNumber(startMs);
  const now = new Date(startMs);
  const date = `${now.getFullYear()}${pad2(now.getMonth() + 1)}${pad2(now.getDate())}`;
  const time = `${pad2(now.getHours())}${pad2(now.getMinutes())}`;

  // Every value from the form is written as its field rule cleans it (fields.ts).
  const w = (path: string) => written(input, path);
  const sender = w("clinic.oa_submitter_id");
  const ein = w("clinic.tax_id");
  const serviceDate = w("serviceDate");

  const diagnoses = input.icd10Codes.slice(0, MAX_DIAGNOSES).map((entry, i) => {
    const code = cleanDiagnosisCode(entry.code);
    if (!code) throw new Error(`Diagnosis code ${i + 1} has no code`);
    return `${i === 0 ? "ABK" : "ABF"}${COMPONENT}${code}`;
  });

  const lines: Segment[] = [];
  let chargeCents = 0;
  input.cptCodes.forEach((line, i) => {
    const code = cleanElement(line.code);
    if (!code) throw new Error(`Procedure line ${i + 1} has no code`);
    const cents = lineCents(line.units, line.fee);
    chargeCents += cents;
    lines.push(
      ["LX", String(i + 1)],
      ["SV1", `HC${COMPONENT}${code}`, formatCents(cents), "UN", cleanElement(line.units), "", "", "1"],
      ["DTP", "472", "D8", serviceDate],
    );
  });

  const priorAuth = w("priorAuthNumber");
  const claimId = `LGV${Math.floor(clock()) % 100_000_000}`;

  const transaction: Segment[] = [
    ["ST", "837", "0001", GUIDE_VERSION],
    ["BHT", "0019", "00", `LGV${control}`, date, time, "CH"],
    ["NM1", "41", "2", w("clinic.clinic_name"), "", "", "", "", "46", ein],
    ["PER", "IC", w(CONTACT_NAME), "TE", w("clinic.clinic_phone")],
    ["NM1", "40", "2", RECEIVER_NAME, "", "", "", "", "46", RECEIVER_ID],
    ["HL", "1", "", "20", "1"],
    ["PRV", "BI", "PXC", PROVIDER_TAXONOMY],
    [
      "NM1",
      "85",
      "1",
      w("clinic.provider_last_name"),
      w("clinic.provider_first_name"),
      "",
      "",
      "",
      "XX",
      w("clinic.npi_number"),
    ],
    ["N3", w("clinic.clinic_address_street")],
    ["N4", w("clinic.clinic_address_city"), w("clinic.clinic_address_state"), w("clinic.clinic_address_zip")],
    ["REF", "EI", ein],
    ["HL", "2", "1", "22", "0"],
    ["SBR", "P", "18", w("patient.insurance_group"), "", "", "", "", "", "CI"],
    [
      "NM1",
      "IL",
      "1",
      w("patient.last_name"),
      w("patient.first_name"),
      "",
      "",
      "",
      "MI",
      w("patient.insurance_policy"),
    ],
    ["N3", w("patientAddress.street")],
    ["N4", w("patientAddress.city"), w("patientAddress.state"), w("patientAddress.zip")],
    ["DMG", "D8", w("patient.dob"), genderCode(input.patient.gender)],
    ["NM1", "PR", "2", w("payerName"), "", "", "", "", "PI", w("payerId")],
    [
      "CLM",
      claimId,
      formatCents(chargeCents),
      "",
      "",
      [PLACE_OF_SERVICE, "B", "1"].join(COMPONENT),
      "Y",
      "A",
      "Y",
      "Y",
    ],
    ...(priorAuth ? [["REF", "G1", priorAuth]] : []),
    ["HI", ...diagnoses],
    ...lines,
  ];
  // SE counts every segment from ST through itself.
  transaction.push(["SE", String(transaction.length + 1), "0001"]);

  return [
    [
      "ISA",
      "00",
      " ".repeat(10),
      "00",
      " ".repeat(10),
      "30",
      fixedWidth(sender, 15),
      "30",
      fixedWidth(RECEIVER_ID, 15),
      date.slice(2),
      time,
      REPETITION,
      INTERCHANGE_VERSION,
      control,
      "0",
      "P",
      COMPONENT,
    ],
    ["GS", "HC", sender, RECEIVER_ID, date, time, control, "X", GUIDE_VERSION],
    ...transaction,
    ["GE", "1", control],
    ["IEA", "1", control],
  ];
}

/** Joins segments into the file's text: elements by "*", each segment ended by "~", one line feed between. */
export function joinSegments(segments: readonly Segment[]): string {
  return segments.map((segment) => segment.join(ELEMENT) + SEGMENT).join("\n");
}

/** The 837P text of one claim. The caller validates the input first (`validateClaim`). */
export function build837P(input: ClaimInput, clock: () => number = Date.now): string {
  return joinSegments(claimSegments(input, clock));
}
