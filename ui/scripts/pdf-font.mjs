#!/usr/bin/env node
// Makes the fonts that the PDF documents embed for text outside Helvetica's Latin set, each from a Debian
// package, without screen bitmaps, hinting and layout tables, and cut to the scripts it is used for:
//   lingvale-pdf.ttf            WenQuanYi Zen Hei (fonts-wqy-zenhei, GPL-2 with the font embedding
//                               exception): the CJK ideographs and punctuation, the pain-trend bars;
//                               7 MB, so it is kept in pdf-fonts/ for tests and benchmarks, and the page
//                               gets it split (lingvale-pdf-cjk/: its base and blocks of outlines)
//   lingvale-pdf-sans[-bold]    Liberation Sans (fonts-liberation2, OFL-1.1), Helvetica's metrics: Latin
//                               with every diacritic (Vietnamese too), Greek, Cyrillic, Hebrew
//   lingvale-pdf-arabic[-bold]  Noto Sans Arabic (fonts-noto-core, OFL-1.1): Arabic with its
//                               presentation forms, which the documents draw once shaped
// The page cuts each again to the characters of one document before it embeds it.
//   node scripts/pdf-font.mjs            (writes public/fonts/lingvale-pdf*.ttf when missing or stale)
import { existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import subsetFont from "subset-font";
import { ARABIC_RANGES, SANS_RANGES } from "../src/documents/pdf/faceRanges.mjs";
import { splitFont } from "../src/documents/pdf/fontBlocks.mjs";
import { collectionFace } from "./collection-face.mjs";

const ui = join(dirname(fileURLToPath(import.meta.url)), "..");
const self = fileURLToPath(import.meta.url);

function mtime(path) {
  return existsSync(path) ? statSync(path).mtimeMs : 0;
}

function range(from, to) {
  let s = "";
  for (let c = from; c <= to; c++) s += String.fromCodePoint(c);
  return s;
}

// Every character of a double-byte code page's rows [hiFrom, hiTo] × cells [loFrom, loTo].
function codePage(encoding, hiFrom, hiTo, loFrom, loTo) {
  const decoder = new TextDecoder(encoding);
  let s = "";
  for (let hi = hiFrom; hi <= hiTo; hi++) {
    for (let lo = loFrom; lo <= loTo; lo++) {
      const ch = decoder.decode(new Uint8Array([hi, lo]));
      if (ch.length === 1 && ch !== "\ufffd") s += ch;
    }
  }
  return s;
}

const cjkText = [
  range(0x20, 0x24f), // Latin, Latin-1, Latin Extended-A and -B
  range(0x2000, 0x206f), // general punctuation: dashes, quotes, bullets
  range(0x2100, 0x21ff), // letterlike symbols, number forms, arrows
  range(0x2500, 0x25ff), // box drawing, block elements (the pain-trend bars), geometric shapes
  range(0x3000, 0x303f), // CJK symbols and punctuation
  range(0xff00, 0xffef), // full-width forms
  range(0x4e00, 0x9fff), // CJK Unified Ideographs: every hanzi of GBK and Big5, so rare name characters too
  codePage("gb2312", 0xa1, 0xa9, 0xa1, 0xfe), // GB 2312's symbol rows (Greek, Cyrillic, kana, numerals)
].join("");

const rangesText = (ranges) => ranges.map(([from, to]) => range(from, to)).join("");
const sansText = rangesText(SANS_RANGES);
const arabicText = rangesText(ARABIC_RANGES);

const TRUETYPE = "/usr/share/fonts/truetype";
const fonts = [
  {
    out: "lingvale-pdf.ttf",
    folder: "pdf-fonts",
    split: "lingvale-pdf-cjk",
    source: process.env.LGV_PDF_FONT_SOURCE ?? `${TRUETYPE}/wqy/wqy-zenhei.ttc`,
    pkg: "fonts-wqy-zenhei",
    text: cjkText,
  },
  {
    out: "lingvale-pdf-sans.ttf",
    source: `${TRUETYPE}/liberation2/LiberationSans-Regular.ttf`,
    pkg: "fonts-liberation2",
    text: sansText,
  },
  {
    out: "lingvale-pdf-sans-bold.ttf",
    source: `${TRUETYPE}/liberation2/LiberationSans-Bold.ttf`,
    pkg: "fonts-liberation2",
    text: sansText,
  },
  {
    out: "lingvale-pdf-arabic.ttf",
    source: `${TRUETYPE}/noto/NotoSansArabic-Regular.ttf`,
    pkg: "fonts-noto-core",
    text: arabicText,
  },
  {
    out: "lingvale-pdf-arabic-bold.ttf",
    source: `${TRUETYPE}/noto/NotoSansArabic-Bold.ttf`,
    pkg: "fonts-noto-core",
    text: arabicText,
  },
];

// The base and the blocks of outlines the page fetches, in a folder of their own made afresh.
function writeSplit(whole, name) {
  const folder = join(ui, "public", "fonts", name);
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  const { base, blocks } = splitFont(readFileSync(whole));
  blocks.forEach((block, i) => writeFileSync(join(folder, `${i}.bin`), block));
  // Written last: its age tells the split is whole.
  writeFileSync(join(folder, "base.bin"), base);
  console.log(`pdf-font: wrote ${folder} (a base of ${base.length} bytes, ${blocks.length} blocks)`);
}

for (const font of fonts) {
  const out = join(ui, font.folder ?? "public/fonts", font.out);
  const fresh = (path) =>
    existsSync(path) && statSync(path).mtimeMs >= Math.max(statSync(self).mtimeMs, mtime(font.source));
  if (fresh(out)) {
    const base = font.split && join(ui, "public", "fonts", font.split, "base.bin");
    if (base && !(existsSync(base) && statSync(base).mtimeMs >= statSync(out).mtimeMs))
      writeSplit(out, font.split);
    continue;
  }
  if (!existsSync(font.source)) {
    console.error(
      `pdf-font: ${font.source} is missing (apt-get install ${font.pkg}, or run scripts/bootstrap)`,
    );
    process.exit(1);
  }
  // The embedded bitmaps are for screens at small sizes; a PDF draws the outlines. The layout tables
  // are dropped too: the page shapes the text itself and jsPDF draws one glyph per character.
  const subset = await subsetFont(Buffer.from(collectionFace(readFileSync(font.source))), font.text, {
    targetFormat: "truetype",
    dropTables: ["EBDT", "EBLC", "EBSC", "GSUB", "GPOS", "GDEF"],
    noHinting: true,
  });
  mkdirSync(dirname(out), { recursive: true });
  writeFileSync(out, subset);
  console.log(`pdf-font: wrote ${out} (${subset.length} bytes)`);
  if (font.split) writeSplit(out, font.split);
}
