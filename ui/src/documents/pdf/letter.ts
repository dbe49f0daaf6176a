import type { ClinicProfile, Patient } from "../../host";
import { localDateKey } from "../../lib/dates";
import { documentFileName, present, providerLine } from "./formats";
import type { PdfFonts } from "./font";
import type { BuiltPdf } from "./inputs";
import {
  letterDate,
  sectionText,
  APPEAL_SECTIONS,
  PRIOR_AUTH_SECTIONS,
  type LetterSections,
} from "./letterText";
import { LEFT, Pen, TOP } from "./pen";
import { labelled, PRINTED } from "../printed";

export interface LetterInput {
  patient: Patient;
  clinic: ClinicProfile | null;
  sections: LetterSections;
  insurerName: string;
  /** The day the letter is dated; today when absent. */
  today?: Date;
}

export interface AppealLetterInput extends LetterInput {
  denialDate: string;
  claimReference: string;
}

function buildLetter(
  input: LetterInput,
  keys: string[],
  prefix: string,
  font: PdfFonts | null,
  appeal?: AppealLetterInput,
): BuiltPdf {
  const { patient, clinic, sections } = input;
  const today = input.today ?? new Date();
  const pen = new Pen(font, input);
  let y = TOP;

  pen
    .font("bold", 12)
    .text(present(clinic?.clinic_name) ? String(clinic?.clinic_name) : PRINTED.clinic, LEFT, y);
  y += 5;
  pen.font("normal", 8);
  const contact = [
    present(clinic?.clinic_address) ? String(clinic?.clinic_address) : "",
    present(clinic?.clinic_phone) ? labelled("tel", clinic?.clinic_phone) : "",
    present(clinic?.clinic_fax) ? labelled("fax", clinic?.clinic_fax) : "",
  ].filter((s) => s !== "");
  if (contact.length > 0) {
    pen.text(contact.join("  |  "), LEFT, y);
    y += 4;
  }
  if (present(clinic?.npi_number)) {
    pen.text(labelled("npi", clinic?.npi_number), LEFT, y);
    y += 4;
  }
  pen.rule(y, 0.5);
  y += 8;

  pen.font("normal", 9).text(labelled("date", letterDate(today)), LEFT, y);
  y += 6;
  if (input.insurerName !== "") {
    pen.text(labelled("to", input.insurerName), LEFT, y);
    y += 5;
  }
  const subject = sectionText(sections, "re_line");
  if (subject !== "") {
    // Wrapped, so a long subject stays inside the margins.
    pen.font("bold", 9);
    y = pen.flow(subject, LEFT, y, 1);
    pen.font("normal", 9);
  }
  if (present(patient.name)) pen.text(labelled("patient", patient.name), LEFT, y);
  if (present(patient.dob)) pen.text(labelled("dob", patient.dob), 120, y);
  y += 4;
  if (present(patient.insurance_policy)) {
    pen.text(labelled("policy", patient.insurance_policy), LEFT, y);
    y += 4;
  }
  if (appeal) {
    if (appeal.claimReference !== "") {
      pen.text(labelled("claimRef", appeal.claimReference), LEFT, y);
      y += 4;
    }
    if (appeal.denialDate !== "") {
      pen.text(labelled("denialDate", appeal.denialDate), LEFT, y);
      y += 4;
    }
  }
  y += 4;

  for (const key of keys.slice(1)) {
    const body = sectionText(sections, key);
    if (body === "") continue;
    if (y > 255) {
      pen.newPage();
      y = TOP;
    }
    pen.font("normal", 9);
    y = pen.flow(body, LEFT, y, 6);
  }

  y = Math.max(y + 6, 220);
  if (y > 270) {
    pen.newPage();
    y = 220;
  }
  pen.font("normal", 9).text(PRINTED.closing, LEFT, y);
  y += 10;
  pen.rule(y, 0.3, LEFT, 80);
  y += 4;
  pen.text(providerLine(clinic), LEFT, y);
  y += 3;
  if (present(clinic?.npi_number)) {
    pen.text(labelled("npi", clinic?.npi_number), LEFT, y);
    y += 3;
  }
  if (present(clinic?.state_license)) pen.text(labelled("license", clinic?.state_license), LEFT, y);

  return { doc: pen.doc, filename: documentFileName(prefix, patient.name, localDateKey(today)) };
}

export function buildPriorAuthLetterPdf(input: LetterInput, font: PdfFonts | null = null): BuiltPdf {
  return buildLetter(input, PRIOR_AUTH_SECTIONS, "Prior_Auth", font);
}

export function buildAppealLetterPdf(input: AppealLetterInput, font: PdfFonts | null = null): BuiltPdf {
  return buildLetter(input, APPEAL_SECTIONS, "Appeal_Letter", font, input);
}
