#!/usr/bin/env node
// Makes the small CJK font the document page tests serve in place of the 7.7 MB one: the page font cut
// to the CJK characters those tests and their fixtures print (and the screens' own Chinese texts), so a
// page test reads and cuts kilobytes. Run again when such a test prints a character the cut lacks ("□").
//   node scripts/pdf-test-font.mjs      (writes src/documents/test/cjk-fixture.ttf; needs pdf-fonts/)
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import subsetFont from "subset-font";

const ui = join(dirname(fileURLToPath(import.meta.url)), "..");
const sources = [
  ...["ReportsPage.test.tsx", "LettersPage.test.tsx", "test/fixtures.ts"].map((f) =>
    join(ui, "src/documents", f),
  ),
  ...readdirSync(join(ui, "src/i18n/texts")).map((f) => join(ui, "src/i18n/texts", f)),
];
const cjk = /[\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef]/u;
const chars = new Set("█░□");
for (const file of sources) for (const ch of readFileSync(file, "utf8")) if (cjk.test(ch)) chars.add(ch);
const font = readFileSync(join(ui, "pdf-fonts/lingvale-pdf.ttf"));
const cut = await subsetFont(font, [...chars].join(""), { targetFormat: "truetype", noHinting: true });
const out = join(ui, "src/documents/test/cjk-fixture.ttf");
writeFileSync(out, cut);
console.log(`pdf-test-font: wrote ${out} (${chars.size} characters, ${cut.length} bytes)`);
