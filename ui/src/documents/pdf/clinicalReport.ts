import { documentFileName, present } from "./formats";
import type { PdfFonts } from "./font";
import type { BuiltPdf, ClinicalReportInput } from "./inputs";
import { breakAfter, noteCodes, noteHeader, noteSections, noteSignature } from "./noteParts";
import { LEFT, Pen } from "./pen";
import { TITLES } from "../printed";

const text = (...choices: (string | null | undefined)[]): string => choices.find((c) => present(c)) ?? "";

/** pain × "█" then (10 − pain) × "░"; a value outside 0..10 throws, as String.repeat does. */
export function painBar(pain: number): string {
  return "█".repeat(pain) + "░".repeat(10 - pain);
}

export function buildClinicalReportPdf(input: ClinicalReportInput, font: PdfFonts | null = null): BuiltPdf {
  const pen = new Pen(font, input);
  const { diag } = input;
  let y = noteHeader(pen, input, TITLES.clinical);
  y = noteSections(pen, input, y, 255, 4);

  const points = diag?.acupuncture_treatment ?? [];
  if (points.length > 0) {
    y = breakAfter(pen, y, 220);
    pen.font("bold", 10).text("Acupuncture Points:", LEFT, y);
    y += 2;
    y =
      pen.table(y, {
        head: ["Point", "Code", "Meridian", "Indication", "Technique"],
        body: points.map((p) => [
          text(p.point_name_en, p.point_name_cn),
          text(p.point_code),
          text(p.meridian_en, p.meridian),
          text(p.indication_en, p.indication),
          text(p.technique_en, p.technique),
        ]),
        fontSize: 8,
        padding: 1.5,
      }) + 6;
  }

  const formula = diag?.herbal_treatment?.[0];
  if (formula) {
    y = breakAfter(pen, y, 240);
    const name = present(formula.formula_name_en)
      ? `${formula.formula_name_en} (${formula.formula_name_cn ?? ""})`
      : text(formula.formula_name_cn);
    pen.font("bold", 10).text(`Herbal Formula: ${name}`, LEFT, y);
    y += 2;
    const composition = formula.composition;
    if (!Array.isArray(composition)) throw new Error("The herbal formula has no composition list");
    y =
      pen.table(y, {
        head: ["Herb", "Dosage"],
        body: composition.map((h) => [
          present(h.herb_en) ? `${h.herb_en} (${h.herb ?? ""})` : text(h.herb),
          text(h.dosage),
        ]),
        fontSize: 8,
        padding: 1.5,
      }) + 6;
  }

  y = noteCodes(pen, input, y);

  if (input.visitHistory.length > 1) {
    y = breakAfter(pen, y, 250);
    const trend = input.visitHistory.filter((v) => present(v.pain_scale_pre)).reverse();
    if (trend.length > 1) {
      pen.font("bold", 10).text("Pain Trend:", LEFT, y);
      y += 5;
      pen.font("normal", 8);
      for (const v of trend) {
        const pain = Number(v.pain_scale_pre);
        y = pen.room(y);
        pen.text(`${v.date}  ${painBar(pain)}  ${pain}/10`, 20, y);
        y += 4;
      }
      y += 4;
    }
  }

  noteSignature(pen, input, y);
  return {
    doc: pen.doc,
    filename: documentFileName("Clinical_Report", input.patient.name, input.visit.date, input.fileTag),
  };
}
