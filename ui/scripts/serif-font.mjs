#!/usr/bin/env node
// Makes the serif face "Noto Serif SC" that the page shows its titles and Chinese display texts in, from
// Debian's Noto Serif CJK (fonts-noto-cjk, SIL Open Font License), so the page never asks a web-font
// service for it. Each weight is cut to Latin (Vietnamese included), punctuation and the characters the
// UI's own sources hold; characters outside the cut (a rare name) fall back to the installed serif face.
//   node scripts/serif-font.mjs   (writes public/fonts/noto-serif-sc-{400,700}.woff2 when missing or stale)
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import subsetFont from "subset-font";
import { collectionFace } from "./collection-face.mjs";

const FONTS = process.env.LGV_SERIF_FONT_DIR ?? "/usr/share/fonts/opentype/noto";
// The regular face serves weight 400; the bold one 600 and 700 (Debian ships no semibold).
const WEIGHTS = [
  { weight: 400, source: join(FONTS, "NotoSerifCJK-Regular.ttc") },
  { weight: 700, source: join(FONTS, "NotoSerifCJK-Bold.ttc") },
];
const FACE = "Noto Serif CJK SC"; // one face of each collection (JP, KR, SC, TC, HK)
const ui = join(dirname(fileURLToPath(import.meta.url)), "..");
const self = fileURLToPath(import.meta.url);
const outFor = (weight) => join(ui, "public", "fonts", `noto-serif-sc-${weight}.woff2`);

// Every file the texts come from: the sources (tests left out) and the entry document.
function sources() {
  const found = [join(ui, "index.html")];
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (/\.(ts|tsx|json|css)$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name)) found.push(path);
    }
  };
  walk(join(ui, "src"));
  return found;
}

const mtime = (path) => (existsSync(path) ? statSync(path).mtimeMs : 0);
const inputs = sources();
const newest = Math.max(mtime(self), ...WEIGHTS.map((w) => mtime(w.source)), ...inputs.map(mtime));
if (WEIGHTS.every((w) => mtime(outFor(w.weight)) >= newest)) process.exit(0);
for (const { source } of WEIGHTS) {
  if (!existsSync(source)) {
    console.error(
      `serif-font: ${source} is missing (apt-get install fonts-noto-cjk, or run scripts/bootstrap)`,
    );
    process.exit(1);
  }
}

// The index of the face whose full or family name (name ids 1, 4; UTF-16 records) is `name`.
function faceIndex(bytes, name) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const faces = view.getUint32(8);
  for (let f = 0; f < faces; f++) {
    const at = view.getUint32(12 + f * 4);
    const count = view.getUint16(at + 4);
    for (let i = 0; i < count; i++) {
      const entry = at + 12 + i * 16;
      if (view.getUint32(entry) !== 0x6e616d65 /* name */) continue;
      const table = view.getUint32(entry + 8);
      const records = view.getUint16(table + 2);
      const strings = table + view.getUint16(table + 4);
      for (let r = 0; r < records; r++) {
        const rec = table + 6 + r * 12;
        const [platform, nameId] = [view.getUint16(rec), view.getUint16(rec + 6)];
        if (platform !== 3 || (nameId !== 1 && nameId !== 4)) continue;
        const start = strings + view.getUint16(rec + 10);
        const text = new TextDecoder("utf-16be").decode(
          bytes.subarray(start, start + view.getUint16(rec + 8)),
        );
        if (text === name) return f;
      }
    }
  }
  throw new Error(`serif-font: no face "${name}" in the collection`);
}

function range(from, to) {
  let s = "";
  for (let c = from; c <= to; c++) s += String.fromCodePoint(c);
  return s;
}

const own = new Set();
for (const file of inputs)
  for (const ch of readFileSync(file, "utf8")) if (ch.codePointAt(0) >= 0x80) own.add(ch);
const text = [
  range(0x20, 0x7e), // Basic Latin
  range(0xa0, 0x24f), // Latin-1, Latin Extended-A and -B
  range(0x300, 0x36f), // combining marks (decomposed Vietnamese)
  range(0x1e00, 0x1eff), // Latin Extended Additional (Vietnamese)
  range(0x2000, 0x206f), // general punctuation
  range(0x3000, 0x303f), // CJK symbols and punctuation
  range(0xff01, 0xff5e), // full-width forms
  [...own].join(""),
].join("");

mkdirSync(join(ui, "public", "fonts"), { recursive: true });
for (const { weight, source } of WEIGHTS) {
  const collection = readFileSync(source);
  const subset = await subsetFont(
    Buffer.from(collectionFace(collection, faceIndex(collection, FACE))),
    text,
    {
      targetFormat: "woff2",
    },
  );
  writeFileSync(outFor(weight), subset);
  console.log(`serif-font: wrote ${outFor(weight)} (${subset.length} bytes)`);
}
