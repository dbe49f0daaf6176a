// The parts that the SOAP note and the clinical report share.
import { diagnosisLine, present, providerLine, timeRange } from "./formats";
import type { SoapNoteInput } from "./inputs";
import { procedureTable } from "./procedures";
import { LEFT, type Pen, TOP } from "./pen";
import { labelled, SOAP_HEADINGS, PRINTED } from "../printed";

/** Clinic header, title, patient rows and pain assessment; returns the cursor after them. */
export function noteHeader(pen: Pen, input: SoapNoteInput, title: string): number {
  const { visit, patient, clinic } = input;
  let y = TOP;
  pen
    .font("bold", 14)
    .text(present(clinic?.clinic_name) ? String(clinic?.clinic_name) : PRINTED.clinic, 105, y, "center");
  y += 5;
  pen.font("normal", 8);
  for (const line of [
    present(clinic?.clinic_address) ? String(clinic?.clinic_address) : "",
    present(clinic?.npi_number) ? labelled("npi", clinic?.npi_number) : "",
  ]) {
    if (line === "") continue;
    pen.text(line, 105, y, "center");
    y += 4;
  }
  pen.rule(y, 0.5);
  y += 6;
  pen.font("bold", 13).text(title, 105, y, "center");
  y += 7;

  pen.font("normal", 9);
  const time = timeRange(input.treatmentStart, input.treatmentEnd);
  if (present(patient.name)) pen.text(labelled("patient", patient.name), LEFT, y);
  if (present(visit.date)) pen.text(labelled("date", visit.date), 140, y);
  y += 4;
  if (present(patient.dob)) pen.text(labelled("dob", patient.dob), LEFT, y);
  if (present(patient.gender)) pen.text(labelled("gender", patient.gender), 80, y);
  if (time) pen.text(labelled("time", time), 140, y);
  y += 4;
  if (present(patient.insurance_policy)) pen.text(labelled("policy", patient.insurance_policy), LEFT, y);
  y += 6;

  const pre = input.painPre;
  const post = input.painPost;
  if (present(pre) || present(post)) {
    pen.font("bold", 9).text("Pain Assessment:", LEFT, y);
    y += 4;
    pen.font("normal", 9);
    if (present(pre)) pen.text(`Pre-treatment: ${pre}/10`, 20, y);
    if (present(post)) pen.text(`Post-treatment: ${post}/10`, 80, y);
    y += 6;
  }
  return y;
}

/** The four S/O/A/P sections: a new page when y passes `breakAt`, the cursor moving on by `gap` after each. */
export function noteSections(
  pen: Pen,
  input: SoapNoteInput,
  y: number,
  breakAt: number,
  gap: number,
): number {
  const sections: [string, string][] = [
    [SOAP_HEADINGS.soapS, input.soapS],
    [SOAP_HEADINGS.soapO, input.soapO],
    [SOAP_HEADINGS.soapA, input.soapA],
    [SOAP_HEADINGS.soapP, input.soapP],
  ];
  for (const [label, text] of sections) {
    y = breakAfter(pen, y, breakAt);
    pen.font("bold", 10).text(label, LEFT, y);
    y += 1;
    pen.rule(y, 0.2);
    y += 4;
    pen.font("normal", 9);
    y = pen.flow(text === "" ? "—" : text, LEFT, y, gap);
  }
  return y;
}

/** A new page and the top of it when y has passed `limit`; otherwise y. */
export function breakAfter(pen: Pen, y: number, limit: number): number {
  if (y > limit) {
    pen.newPage();
    return TOP;
  }
  return y;
}

/** Diagnosis lines and the procedure table (smaller than the superbill's). */
export function noteCodes(pen: Pen, input: SoapNoteInput, y: number): number {
  if (input.icd10Codes.length > 0) {
    y = breakAfter(pen, y, 250);
    pen.font("bold", 10).text("Diagnosis Codes (ICD-10):", LEFT, y);
    y += 5;
    pen.font("normal", 9);
    input.icd10Codes.forEach((code, i) => {
      y = pen.room(y);
      pen.text(diagnosisLine(i, code), 20, y);
      y += 4;
    });
    y += 2;
  }
  if (input.cptCodes.length > 0) {
    y = breakAfter(pen, y, 240);
    pen.font("bold", 10).text(PRINTED.procedures, LEFT, y);
    y += 2;
    y = procedureTable(pen, y, input.cptCodes, 8, 1.5) + 6;
  }
  return y;
}

export function noteSignature(pen: Pen, input: SoapNoteInput, y: number): void {
  const { clinic } = input;
  y = Math.max(y + 10, 240);
  if (y > 275) {
    pen.newPage();
    y = 240;
  }
  pen.rule(y, 0.3, LEFT, 80);
  y += 4;
  pen.font("normal", 8).text(providerLine(clinic), LEFT, y);
  y += 3;
  if (present(clinic?.npi_number)) {
    pen.text(labelled("npi", clinic?.npi_number), LEFT, y);
    y += 3;
  }
  if (present(clinic?.state_license)) {
    pen.text(labelled("license", clinic?.state_license), LEFT, y);
    y += 3;
  }
  pen.text(labelled("date", input.visit.date), LEFT, y);
}
