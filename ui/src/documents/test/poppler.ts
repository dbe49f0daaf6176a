// Reads built PDFs back with poppler, as a reader of the saved file would.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { jsPDF } from "jspdf";
import { pdfBytes, pdfFontsFromBytes, PDF_FONT_FILES, type PdfFontFiles, type PdfFonts } from "../pdf";

const folder = mkdtempSync(join(tmpdir(), "lgv-pdf-"));
let count = 0;

export interface PdfReading {
  pages: number;
  pageSize: string;
  fonts: string;
  /** All text, white space runs made one space. */
  text: string;
  pageText: (page: number) => string;
  /** Every word with its box in points, to check nothing lies off its page. */
  words: { text: string; page: number; xMin: number; yMin: number; xMax: number; yMax: number }[];
  bytes: number;
}

const run = (tool: string, args: string[]) => execFileSync(tool, args, { encoding: "utf8" });
// Poppler marks a right-to-left stretch with embedding controls; they are no part of the text.
const squash = (s: string) =>
  s
    .replace(/[\u202a-\u202e\u2066-\u2069]/g, "")
    .replace(/\s+/g, " ")
    .trim();

function parseWords(bbox: string): PdfReading["words"] {
  const words: PdfReading["words"] = [];
  let page = 0;
  for (const line of bbox.split("\n")) {
    if (line.includes("<page ")) page += 1;
    const m = /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)<\/word>/.exec(line);
    if (m)
      words.push({
        text: m[5] ?? "",
        page,
        xMin: Number(m[1]),
        yMin: Number(m[2]),
        xMax: Number(m[3]),
        yMax: Number(m[4]),
      });
  }
  return words;
}

function once<T>(make: () => T): () => T {
  let value: { v: T } | null = null;
  return () => (value ??= { v: make() }).v;
}

/** The PDF as poppler reads it; each tool runs when its part is first asked for, most tests reading text alone. */
export function readPdf(doc: jsPDF): PdfReading {
  const file = join(folder, `doc-${++count}.pdf`);
  const bytes = pdfBytes(doc);
  writeFileSync(file, bytes);
  const info = once(() => run("pdfinfo", [file]));
  const fonts = once(() => run("pdffonts", [file]));
  const text = once(() => squash(run("pdftotext", ["-layout", file, "-"])));
  const words = once(() => parseWords(run("pdftotext", ["-bbox", file, "-"])));
  return {
    get pages() {
      return Number(/Pages:\s+(\d+)/.exec(info())?.[1] ?? 0);
    },
    get pageSize() {
      return /Page size:\s+(.*)/.exec(info())?.[1] ?? "";
    },
    get fonts() {
      return fonts();
    },
    get text() {
      return text();
    },
    pageText: (n) => squash(run("pdftotext", ["-layout", "-f", String(n), "-l", String(n), file, "-"])),
    get words() {
      return words();
    },
    bytes: bytes.length,
  };
}

const ui = join(__dirname, "../../..");

/** The font files the page fetches, read from the files the UI build makes, and the CJK face whole. */
export function testFontFiles(): PdfFontFiles & { cjk: Uint8Array<ArrayBuffer> } {
  const keys = Object.keys(PDF_FONT_FILES) as (keyof typeof PDF_FONT_FILES)[];
  const files = Object.fromEntries(
    keys.map((k) => [k, readFileSync(join(ui, "public/fonts", PDF_FONT_FILES[k]))]),
  ) as unknown as PdfFontFiles;
  return { ...files, cjk: readFileSync(join(ui, "pdf-fonts/lingvale-pdf.ttf")) };
}

/** The CJK font cut to what the page tests print (made by scripts/pdf-test-font.mjs). */
export function cjkFixture(): Uint8Array<ArrayBuffer> {
  return readFileSync(join(__dirname, "cjk-fixture.ttf"));
}

export function subsetterWasm(): Uint8Array<ArrayBuffer> {
  return readFileSync(join(ui, "node_modules/harfbuzzjs/dist/harfbuzz-subset.wasm"));
}

let fonts: Promise<PdfFonts> | null = null;

/** The fonts as the page holds them once loaded. */
export function testFonts(): Promise<PdfFonts> {
  fonts ??= pdfFontsFromBytes(testFontFiles(), subsetterWasm());
  return fonts;
}
