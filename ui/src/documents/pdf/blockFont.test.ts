import { describe, expect, it } from "vitest";
import { clinic, cpt, icd10, patient, visit } from "../test/fixtures";
import { readPdf, subsetterWasm, testFontFiles } from "../test/poppler";
import { servedFontFiles } from "../test/renderPage";
import {
  buildSuperbillPdf,
  CJK_BASE_URL,
  CJK_BLOCKS_URL,
  loadPdfFonts,
  preloadPdfFonts,
  PDF_FONT_FILES,
  PDF_FONT_URL,
} from ".";
import { BLOCK_GLYPHS, joinFont, readTables, splitFont } from "./fontBlocks.mjs";
import { FontFile } from "./fontFile";
import { Subsetter } from "./subset";

const whole = testFontFiles().cjk;
const { base, blocks } = splitFont(whole);
const subsetter = await Subsetter.start(subsetterWasm());
const wholeFile = new FontFile(whole);
const glyf = (font: Uint8Array) => readTables(font).get("glyf");
const codes = (text: string) => Array.from(text, (c) => c.codePointAt(0) ?? 0);
const blockOf = (c: number) => Math.floor((wholeFile.glyph(c) ?? 0) / BLOCK_GLYPHS);

// The characters whose glyph is a composite, drawn from the outlines of other glyphs.
function composites(): number[] {
  const tables = readTables(whole);
  const loca = tables.get("loca") as Uint8Array;
  const outlines = tables.get("glyf") as Uint8Array;
  const lv = new DataView(loca.buffer, loca.byteOffset, loca.byteLength);
  const gv = new DataView(outlines.buffer, outlines.byteOffset, outlines.byteLength);
  const found: number[] = [];
  for (let c = 0x20; c < 0x10000 && found.length < 8; c++) {
    const g = wholeFile.glyph(c);
    if (g === undefined) continue;
    const at = lv.getUint32(g * 4);
    if (lv.getUint32(g * 4 + 4) > at && gv.getInt16(at) < 0) found.push(c);
  }
  return found;
}

describe("the CJK face in blocks", { timeout: 30_000 }, () => {
  it.each([
    ["ideographs of a name and a complaint", codes("王晓梅腰痛头痛青谷针灸")],
    ["the pain-trend bars and the mark", codes("█░□")],
    ["composite glyphs, with the parts they are drawn from", composites()],
  ])("put together from the blocks of its characters draws %s as the whole font does", (_, chars) => {
    expect(chars.length).toBeGreaterThan(0);
    const needed = new Set(chars.map(blockOf));
    const joined = joinFont(
      base,
      [...needed].map((n) => blocks[n] as Uint8Array),
    );
    const cut = (font: Uint8Array) => {
      const face = subsetter.face(font);
      try {
        return face.cut(chars);
      } finally {
        face.dispose();
      }
    };
    expect(glyf(cut(joined))).toEqual(glyf(cut(whole)));
    expect(joined.length).toBeLessThan(whole.length / 10);
  });

  it("refuses a reply that is no block (the HTML page of a missing asset) and takes none of it", () => {
    const html = new TextEncoder().encode("<!doctype html><html></html>");
    expect(() => joinFont(base, [html])).toThrow("The document font could not be read");
  });
});

// The page's fetch over the served files, with the addresses asked for.
function server() {
  const files = servedFontFiles(whole);
  const asked: string[] = [];
  const fetcher = (async (url: string) => {
    asked.push(url);
    const bytes = url.endsWith(".wasm") ? files.get("wasm") : files.get(url);
    return bytes
      ? new Response(bytes as Uint8Array<ArrayBuffer>, { status: 200 })
      : new Response("<!doctype html>", { status: 200 });
  }) as unknown as typeof fetch;
  return { fetcher, asked };
}

const superbill = (name: string, description = "Low back pain") => ({
  visit: visit(),
  patient: patient({ name }),
  clinic: { ...clinic, clinic_name: "Jade Harbor Acupuncture" },
  icd10Codes: [{ ...icd10[0], code: "M54.5", description }],
  cptCodes: cpt,
  treatmentStart: "09:00",
  treatmentEnd: "09:45",
});

describe("the fonts a document fetches", { timeout: 30_000 }, () => {
  it("for a Chinese name: the subsetter, the CJK base and the blocks of its characters, once a page", async () => {
    const { fetcher, asked } = server();
    const input = superbill("王晓梅", "Low back pain 腰痛");
    const fonts = await loadPdfFonts(input, fetcher);
    const wanted = new Set([0, ...codes("王晓梅腰痛█░").map(blockOf)]);
    expect(asked.filter((u) => !u.endsWith(".wasm")).sort()).toEqual(
      [CJK_BASE_URL, ...[...wanted].map((n) => `${CJK_BLOCKS_URL}${n}.bin`)].sort(),
    );
    const pdf = readPdf(buildSuperbillPdf(input, fonts).doc);
    expect(pdf.text).toContain("Patient: 王晓梅");
    expect(pdf.text).toContain("1. M54.5 — Low back pain 腰痛");
    expect(pdf.fonts).toMatch(/LGVZHS\+WenQuanYiZenHei\s+CID TrueType\s+Identity-H\s+yes yes yes/);
    expect(pdf.fonts).not.toContain("Liberation");

    const before = asked.length;
    await loadPdfFonts(superbill("梅晓王"), fetcher);
    expect(asked.length).toBe(before);
  });

  it.each([
    ["Vietnamese", "Nguyễn Thị Hương", PDF_FONT_FILES.sans, "LGVLSR+LiberationSans"],
    ["Arabic", "محمد عبد الله", PDF_FONT_FILES.arabic, "LGVNAR+NotoSansArabic"],
  ])("for a name in %s: the face that draws it, and no CJK block", async (_, name, file, face) => {
    const { fetcher, asked } = server();
    const input = superbill(name);
    const fonts = await loadPdfFonts(input, fetcher);
    expect(asked).toContain(PDF_FONT_URL + file);
    expect(asked.filter((u) => u.startsWith(CJK_BLOCKS_URL) && u !== CJK_BASE_URL)).toEqual(
      [0, blockOf(0x2588)].map((n) => `${CJK_BLOCKS_URL}${n}.bin`),
    );
    const pdf = readPdf(buildSuperbillPdf(input, fonts).doc);
    expect(pdf.text).toContain(`Patient: ${name}`);
    expect(pdf.fonts).toContain(face);
  });

  it("for a character no font has: the Latin face, which draws the mark", async () => {
    const { fetcher, asked } = server();
    const input = superbill("王 😀");
    const fonts = await loadPdfFonts(input, fetcher);
    expect(asked).toContain(PDF_FONT_URL + PDF_FONT_FILES.sans);
    expect(readPdf(buildSuperbillPdf(input, fonts).doc).text).toContain("Patient: 王 □");
  });

  it("preloaded with a page's data, leaves nothing to fetch for its document", async () => {
    const { fetcher, asked } = server();
    const input = superbill("赵敏", "Neck pain 颈痛");
    await preloadPdfFonts({ patient: input.patient, codes: input.icd10Codes }, fetcher);
    expect(asked).toContain(`${CJK_BLOCKS_URL}${blockOf(0x9888)}.bin`);
    const before = asked.length;
    const pdf = readPdf(buildSuperbillPdf(input, await loadPdfFonts(input, fetcher)).doc);
    expect(asked.length).toBe(before);
    expect(pdf.text).toContain("1. M54.5 — Neck pain 颈痛");
  });

  it("asks for each file once when the page's preload and documents want it at the same time", async () => {
    const { fetcher, asked } = server();
    const input = superbill("孙悦 Nguyễn");
    await Promise.all([
      preloadPdfFonts(input, fetcher),
      loadPdfFonts(input, fetcher),
      loadPdfFonts(input, fetcher),
    ]);
    expect(asked.filter((u) => u.startsWith(CJK_BLOCKS_URL)).length).toBeGreaterThan(2);
    expect(asked.length).toBe(new Set(asked).size);
  });

  it("tries a block again on the next document when its reply was no block", async () => {
    const { fetcher } = server();
    let broken = true;
    const flaky = (async (url: string) =>
      broken && url.startsWith(CJK_BLOCKS_URL) && url !== CJK_BASE_URL
        ? new Response("<!doctype html>", { status: 200 })
        : fetcher(url)) as unknown as typeof fetch;
    const input = superbill("李伟");
    await expect(loadPdfFonts(input, flaky)).rejects.toThrow("The document font could not be read");
    broken = false;
    const pdf = readPdf(buildSuperbillPdf(input, await loadPdfFonts(input, flaky)).doc);
    expect(pdf.text).toContain("Patient: 李伟");
  });
});
