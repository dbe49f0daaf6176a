import { documentFileName } from "./formats";
import type { PdfFonts } from "./font";
import type { BuiltPdf, SoapNoteInput } from "./inputs";
import { noteCodes, noteHeader, noteSections, noteSignature } from "./noteParts";
import { Pen } from "./pen";
import { TITLES } from "../printed";

export function buildSoapNotePdf(input: SoapNoteInput, font: PdfFonts | null = null): BuiltPdf {
  const pen = new Pen(font, input);
  let y = noteHeader(pen, input, TITLES.soap);
  y = noteSections(pen, input, y, 260, 5);
  y = noteCodes(pen, input, y);
  noteSignature(pen, input, y);
  return {
    doc: pen.doc,
    filename: documentFileName("SOAP", input.patient.name, input.visit.date, input.fileTag),
  };
}
