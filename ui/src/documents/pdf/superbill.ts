import { diagnosisLine, documentFileName, present, providerLine, timeRange } from "./formats";
import type { PdfFonts } from "./font";
import type { BuiltPdf, SuperbillInput } from "./inputs";
import { procedureTable } from "./procedures";
import { LEFT, Pen, TOP } from "./pen";
import { labelled, TITLES, PRINTED } from "../printed";

const SIGNATURE_TOP = 230;
// The signature block's last line is 16 mm below its rule; past this it would leave the page.
const SIGNATURE_LAST_START = 275;

export function buildSuperbillPdf(input: SuperbillInput, font: PdfFonts | null = null): BuiltPdf {
  const { visit, patient, clinic, icd10Codes, cptCodes } = input;
  const pen = new Pen(font, input);
  let y = TOP;

  pen
    .font("bold", 16)
    .text(present(clinic?.clinic_name) ? String(clinic?.clinic_name) : PRINTED.clinic, 105, y, "center");
  y += 6;
  pen.font("normal", 9);
  const contact = [
    present(clinic?.clinic_phone) ? labelled("tel", clinic?.clinic_phone) : "",
    present(clinic?.clinic_fax) ? labelled("fax", clinic?.clinic_fax) : "",
  ].filter((s) => s !== "");
  const headerLines = [
    present(clinic?.clinic_address) ? String(clinic?.clinic_address) : "",
    contact.join("  |  "),
    present(clinic?.npi_number) ? labelled("npi", clinic?.npi_number) : "",
    present(clinic?.tax_id) ? labelled("taxId", clinic?.tax_id) : "",
  ];
  for (const line of headerLines) {
    if (line === "") continue;
    pen.text(line, 105, y, "center");
    y += 4;
  }
  y += 2;
  pen.rule(y, 0.5);
  y += 6;

  pen.font("bold", 14).text(TITLES.superbill, 105, y, "center");
  y += 8;

  pen.font("normal", 10);
  const time = timeRange(input.treatmentStart, input.treatmentEnd);
  const rows: [string, string, number][] = [
    [
      present(patient.name) ? labelled("patient", patient.name) : "",
      present(visit.date) ? labelled("date", visit.date) : "",
      5,
    ],
    [present(patient.dob) ? labelled("dob", patient.dob) : "", time ? labelled("time", time) : "", 5],
    [
      present(patient.gender) ? labelled("gender", patient.gender) : "",
      present(patient.insurance_policy) ? labelled("policy", patient.insurance_policy) : "",
      8,
    ],
  ];
  for (const [left, right, step] of rows) {
    if (left) pen.text(left, LEFT, y);
    if (right) pen.text(right, 140, y);
    y += step;
  }

  if (icd10Codes.length > 0) {
    pen.font("bold", 10).text(PRINTED.diagnoses, LEFT, y);
    y += 5;
    pen.font("normal", 9);
    icd10Codes.forEach((code, i) => {
      y = pen.room(y);
      pen.text(diagnosisLine(i, code), 20, y);
      y += 4;
    });
    y += 3;
  }

  if (cptCodes.length > 0) {
    y = pen.room(y);
    pen.font("bold", 10).text(PRINTED.procedures, LEFT, y);
    y += 2;
    y = procedureTable(pen, y, cptCodes, 9, 2) + 10;
  }

  y = Math.max(y, SIGNATURE_TOP);
  if (y > SIGNATURE_LAST_START) {
    pen.newPage();
    y = SIGNATURE_TOP;
  }
  pen.rule(y, 0.3, LEFT, 80);
  y += 4;
  pen.font("normal", 9).text(providerLine(clinic), LEFT, y);
  y += 4;
  if (present(clinic?.npi_number)) pen.text(labelled("npi", clinic?.npi_number), LEFT, y);
  if (present(clinic?.state_license)) {
    y += 4;
    pen.text(labelled("license", clinic?.state_license), LEFT, y);
  }
  y += 4;
  pen.text(labelled("date", visit.date), LEFT, y);

  return { doc: pen.doc, filename: documentFileName("Superbill", patient.name, visit.date, input.fileTag) };
}
