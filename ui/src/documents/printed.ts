// The printed documents' own words, read by the PDFs and by their previews on screen. A document goes to
// an insurer, so it is written in English whichever language the screens speak: these are not
// translation keys, and a word changed here changes the PDF and its preview together.

/** The labels of the "Label: value" lines. */
const LABELS = {
  tel: "Tel",
  fax: "Fax",
  npi: "NPI",
  taxId: "Tax ID",
  patient: "Patient",
  date: "Date",
  dob: "DOB",
  time: "Time",
  gender: "Gender",
  policy: "Policy",
  license: "License",
  to: "To",
  claimRef: "Claim Ref",
  denialDate: "Denial Date",
} as const;

export type PrintedLabel = keyof typeof LABELS;

/** "NPI: 1234567893". */
export function labelled(label: PrintedLabel, value: unknown): string {
  return `${LABELS[label]}: ${String(value)}`;
}

/** The label alone with its colon, for a line that sets the value apart ("Patient:"). */
export function labelOf(label: PrintedLabel): string {
  return `${LABELS[label]}:`;
}

export const TITLES = {
  superbill: "SUPERBILL",
  soap: "SOAP NOTE",
  clinical: "CLINICAL REPORT",
  prior_auth: "PRIOR AUTHORIZATION REQUEST",
  appeal: "APPEAL OF CLAIM DENIAL",
} as const;

export const SOAP_HEADINGS = {
  soapS: "SUBJECTIVE (S)",
  soapO: "OBJECTIVE (O)",
  soapA: "ASSESSMENT (A)",
  soapP: "PLAN (P)",
} as const;

export const PRINTED = {
  diagnoses: "Diagnosis (ICD-10):",
  procedures: "Procedures (CPT):",
  procedureColumns: ["Code", "Description", "Units", "Fee", "Total"],
  total: "Total:",
  closing: "Respectfully,",
  // What stands in for a missing clinic name or provider: the PDF writes the plain word, the preview
  // names the field to fill in.
  clinic: "Clinic",
  provider: "Provider",
  clinicField: "Clinic Name",
  addressField: "Address",
  providerField: "Provider Name",
} as const;
