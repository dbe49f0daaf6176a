#!/usr/bin/env node
// Makes the font that the PDF documents embed for text outside Helvetica's Latin set (Chinese names and
// sections, the pain-trend bars): WenQuanYi Zen Hei from Debian's fonts-wqy-zenhei (GPL-2 with the font
// embedding exception), without its screen bitmaps and cut down to Latin, punctuation, the block
// characters and the CJK ideographs, so the page fetches a few megabytes, not seventeen. jsPDF then
// embeds only the glyphs a document draws.
//   node scripts/pdf-font.mjs            (writes public/fonts/lingvale-pdf.ttf when it is missing or stale)
import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import subsetFont from "subset-font";

const SOURCE = process.env.LGV_PDF_FONT_SOURCE ?? "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
const ui = join(dirname(fileURLToPath(import.meta.url)), "..");
const out = join(ui, "public", "fonts", "lingvale-pdf.ttf");
const self = fileURLToPath(import.meta.url);

if (existsSync(out) && statSync(out).mtimeMs >= Math.max(statSync(self).mtimeMs, mtime(SOURCE))) process.exit(0);
if (!existsSync(SOURCE)) {
  console.error(`pdf-font: ${SOURCE} is missing (apt-get install fonts-wqy-zenhei, or run scripts/bootstrap)`);
  process.exit(1);
}

function mtime(path) {
  return existsSync(path) ? statSync(path).mtimeMs : 0;
}

// The first face of a TrueType collection as a font file of its own: its table directory with the
// tables copied after it, each on a four-byte boundary.
function firstFace(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (view.getUint32(0) !== 0x74746366 /* ttcf */) return bytes;
  const face = view.getUint32(12);
  const count = view.getUint16(face + 4);
  const tables = [];
  for (let i = 0; i < count; i++) {
    const at = face + 12 + i * 16;
    tables.push({ entry: bytes.subarray(at, at + 16), offset: view.getUint32(at + 8), length: view.getUint32(at + 12) });
  }
  const pad = (n) => (n + 3) & ~3;
  let size = 12 + count * 16;
  for (const t of tables) size += pad(t.length);
  const font = new Uint8Array(size);
  const fv = new DataView(font.buffer);
  font.set(bytes.subarray(face, face + 12), 0);
  let next = 12 + count * 16;
  tables.forEach((t, i) => {
    font.set(t.entry, 12 + i * 16);
    fv.setUint32(12 + i * 16 + 8, next);
    font.set(bytes.subarray(t.offset, t.offset + t.length), next);
    next += pad(t.length);
  });
  return font;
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

const text = [
  range(0x20, 0x24f), // Latin, Latin-1, Latin Extended-A and -B
  range(0x2000, 0x206f), // general punctuation: dashes, quotes, bullets
  range(0x2100, 0x21ff), // letterlike symbols, number forms, arrows
  range(0x2500, 0x25ff), // box drawing, block elements (the pain-trend bars), geometric shapes
  range(0x3000, 0x303f), // CJK symbols and punctuation
  range(0xff00, 0xffef), // full-width forms
  range(0x4e00, 0x9fff), // CJK Unified Ideographs: every hanzi of GBK and Big5, so rare name characters too
  codePage("gb2312", 0xa1, 0xa9, 0xa1, 0xfe), // GB 2312's symbol rows (Greek, Cyrillic, kana, numerals)
].join("");

const source = firstFace(readFileSync(SOURCE));
// The embedded bitmaps are for screens at small sizes; a PDF draws the outlines.
const subset = await subsetFont(Buffer.from(source), text, {
  targetFormat: "truetype",
  dropTables: ["EBDT", "EBLC", "EBSC", "GSUB", "GPOS"],
  noHinting: true,
});
mkdirSync(dirname(out), { recursive: true });
writeFileSync(out, subset);
console.log(`pdf-font: wrote ${out} (${subset.length} bytes)`);
