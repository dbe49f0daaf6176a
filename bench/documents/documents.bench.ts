// A clinical report for a patient with 50 visits and a formula of 12 herbs named in Chinese, beside a
// superbill of one visit, both with the embedded font and both written out as complete PDF bytes. The
// file sizes of the same documents with the subset font and in Helvetica alone are printed first.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { bench, describe } from "vitest";
import { buildClinicalReportPdf, buildSuperbillPdf, pdfBytes, pdfFontFromBytes } from "../../ui/src/documents/pdf";
import { clinic, cpt, diagnosis, icd10, patient, soap, visit } from "../../ui/src/documents/test/fixtures";

const font = pdfFontFromBytes(readFileSync(join(__dirname, "../../ui/public/fonts/lingvale-pdf.ttf")));
const HERBS = ["人参", "白术", "茯苓", "炙甘草", "黄芪", "当归", "陈皮", "升麻", "柴胡", "生姜", "大枣", "半夏"];

const visits = Array.from({ length: 50 }, (_, i) =>
  visit({ id: `v${i}`, date: `2024-${String(12 - Math.floor(i / 5)).padStart(2, "0")}-${String(28 - (i % 5)).padStart(2, "0")}`, pain_scale_pre: 8 - (i % 8) }),
);
const base = { visit: visit(), patient: patient(), clinic, icd10Codes: icd10, cptCodes: cpt, treatmentStart: "09:00", treatmentEnd: "09:45" };
const report = {
  ...base,
  ...soap,
  painPre: 7,
  painPost: 3,
  visitHistory: visits,
  diag: { ...diagnosis, herbal_treatment: [{ formula_name_cn: "补中益气汤", formula_name_en: "Bu Zhong Yi Qi Tang", composition: HERBS.map((herb) => ({ herb, dosage: "9g" })) }] },
};

const sizes = [
  ["clinical report (50 visits, 12 herbs), subset font", pdfBytes(buildClinicalReportPdf(report, font).doc).length],
  ["clinical report (50 visits, 12 herbs), Helvetica only", pdfBytes(buildClinicalReportPdf(report, null).doc).length],
  ["superbill (one visit), subset font", pdfBytes(buildSuperbillPdf(base, font).doc).length],
  ["superbill (one visit), Helvetica only", pdfBytes(buildSuperbillPdf(base, null).doc).length],
] as const;
for (const [what, bytes] of sizes) console.log(`${what}: ${bytes.toLocaleString("en-US")} B`);

describe("document PDFs, built and written out", () => {
  bench("clinical report, 50 visits, 12 CJK herbs", () => {
    pdfBytes(buildClinicalReportPdf(report, font).doc);
  });
  bench("superbill, one visit", () => {
    pdfBytes(buildSuperbillPdf(base, font).doc);
  });
  bench("superbill, one visit, Helvetica only", () => {
    pdfBytes(buildSuperbillPdf(base, null).doc);
  });
});
