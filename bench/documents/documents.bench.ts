// A clinical report for a patient with 50 visits and a formula of 12 herbs named in Chinese, and a
// superbill of one visit for a patient with a Chinese name, each with the embedded fonts beside the same
// document in Helvetica alone, all written out as complete PDF bytes. Before Vitest's own timings it
// prints the file sizes and the medians of RUNS builds of each with the ratios, and the first document
// made with freshly loaded fonts beside a later one. The fonts come as the page gets them: the Latin
// and Arabic faces whole, of the CJK face its base and the blocks of the documents' characters.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { bench, describe } from "vitest";
import { buildClinicalReportPdf, buildSuperbillPdf, loadPdfFonts, pdfBytes, type PdfFonts } from "../../ui/src/documents/pdf";
import { clinic, cpt, diagnosis, icd10, patient, soap, visit } from "../../ui/src/documents/test/fixtures";

const RUNS = Number(process.env.LGV_BENCH_RUNS ?? 25);
const ui = join(__dirname, "../../ui");
const wasm = join(ui, "node_modules/harfbuzzjs/dist/harfbuzz-subset.wasm");
// The page's fetch, answered from the files the UI build makes.
const fetcher = (async (url: string) =>
  new Response(readFileSync(url.endsWith(".wasm") ? wasm : join(ui, "public", url)))) as unknown as typeof fetch;

const HERBS = ["人参", "白术", "茯苓", "炙甘草", "黄芪", "当归", "陈皮", "升麻", "柴胡", "生姜", "大枣", "半夏"];
const visits = Array.from({ length: 50 }, (_, i) =>
  visit({ id: `v${i}`, date: `2024-${String(12 - Math.floor(i / 5)).padStart(2, "0")}-${String(28 - (i % 5)).padStart(2, "0")}`, pain_scale_pre: 8 - (i % 8) }),
);
const base = { visit: visit(), patient: patient(), clinic, icd10Codes: icd10, cptCodes: cpt, treatmentStart: "09:00", treatmentEnd: "09:45" };
const vietnamese = { ...base, patient: patient({ name: "Nguyễn Thị Hương" }) };
const arabic = { ...base, patient: patient({ name: "محمد عبد الله" }) };
const report = {
  ...base,
  ...soap,
  painPre: 7,
  painPost: 3,
  visitHistory: visits,
  diag: { ...diagnosis, herbal_treatment: [{ formula_name_cn: "补中益气汤", formula_name_en: "Bu Zhong Yi Qi Tang", composition: HERBS.map((herb) => ({ herb, dosage: "9g" })) }] },
};

const time = (f: () => unknown) => {
  const t = performance.now();
  f();
  return performance.now() - t;
};
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)] ?? 0;
const ms = (x: number) => `${x.toFixed(2)} ms`;

// The first document of a page: the fonts read and handed to the subsetter, then built; then a later one.
const start = performance.now();
const fonts: PdfFonts = await loadPdfFonts(base, fetcher);
const first = time(() => pdfBytes(buildSuperbillPdf(base, fonts).doc)) + (performance.now() - start);
const later = time(() => pdfBytes(buildSuperbillPdf(base, fonts).doc));

for (const content of [vietnamese, arabic, report]) await loadPdfFonts(content, fetcher);

const cases = {
  superbill: () => pdfBytes(buildSuperbillPdf(base, fonts).doc),
  superbillHelvetica: () => pdfBytes(buildSuperbillPdf(base, null).doc),
  superbillVietnamese: () => pdfBytes(buildSuperbillPdf(vietnamese, fonts).doc),
  superbillArabic: () => pdfBytes(buildSuperbillPdf(arabic, fonts).doc),
  report: () => pdfBytes(buildClinicalReportPdf(report, fonts).doc),
  reportHelvetica: () => pdfBytes(buildClinicalReportPdf(report, null).doc),
};
for (const f of Object.values(cases)) for (let i = 0; i < 3; i++) f();
// Round by round, each case once a round, so a change in the machine's load falls on every case alike.
const samples = Object.fromEntries(Object.keys(cases).map((name) => [name, [] as number[]])) as Record<keyof typeof cases, number[]>;
for (let run = 0; run < RUNS; run++) for (const [name, f] of Object.entries(cases)) samples[name as keyof typeof cases].push(time(f));
const medians = Object.fromEntries(Object.entries(samples).map(([name, xs]) => [name, median(xs)])) as Record<keyof typeof cases, number>;

console.log(`sizes: clinical report ${cases.report().length} B (Helvetica only ${cases.reportHelvetica().length} B); superbill ${cases.superbill().length} B (Helvetica only ${cases.superbillHelvetica().length} B)`);
console.log(`medians of ${RUNS}:`);
console.log(`  superbill, Chinese name        ${ms(medians.superbill)} ÷ Helvetica only ${ms(medians.superbillHelvetica)} = ${(medians.superbill / medians.superbillHelvetica).toFixed(2)}×`);
console.log(`  clinical report, 50 visits     ${ms(medians.report)} ÷ Helvetica only ${ms(medians.reportHelvetica)} = ${(medians.report / medians.reportHelvetica).toFixed(2)}×`);
console.log(`  superbill, Vietnamese name     ${ms(medians.superbillVietnamese)}; Arabic name ${ms(medians.superbillArabic)}`);
console.log(`  first superbill (fonts loaded) ${ms(first)} ÷ a later one ${ms(later)} = ${(first / later).toFixed(2)}×`);

describe("document PDFs, built and written out", () => {
  bench("clinical report, 50 visits, 12 CJK herbs", cases.report);
  bench("clinical report, 50 visits, Helvetica only", cases.reportHelvetica);
  bench("superbill, one visit, Chinese name", cases.superbill);
  bench("superbill, one visit, Helvetica only", cases.superbillHelvetica);
  bench("superbill, one visit, Vietnamese name", cases.superbillVietnamese);
  bench("superbill, one visit, Arabic name", cases.superbillArabic);
});
