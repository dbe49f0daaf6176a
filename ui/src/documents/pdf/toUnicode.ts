// A PDF reader copies text through each font's ToUnicode map. Arabic is drawn in its presentation forms
// (ﻣ for a medial م, ﻻ for لا); jsPDF maps each glyph to the one character it drew, so a reader would
// copy the forms, not the letters typed. This mends the map as jsPDF writes it: every presentation form
// reads as its compatibility decomposition, the letters. A ligature's letters (the lam and alef of ﻻ)
// are listed left to right as they stand in the glyph, alef first: readers split the glyph's box among
// them in that order, then read the right-to-left word from its right end.
import { jsPDF } from "jspdf";

const PRESENTATION_FORM = (c: number) => (c >= 0xfb50 && c <= 0xfdff) || (c >= 0xfe70 && c <= 0xfeff);
const ENTRY = /<([0-9a-f]{4})><([0-9a-f]{4})>/g;

const hex = (text: string) =>
  Array.from({ length: text.length }, (_, i) => text.charCodeAt(i).toString(16).padStart(4, "0")).join("");

export function readAsTyped(cmap: string): string {
  return cmap.replace(ENTRY, (entry, glyph: string, code: string) => {
    const c = parseInt(code, 16);
    if (!PRESENTATION_FORM(c)) return entry;
    const letters = Array.from(String.fromCharCode(c).normalize("NFKC")).reverse().join("");
    return `<${glyph}><${hex(letters)}>`;
  });
}

type PutStream = (options: { data: string }) => void;
let installed = false;

/** Installs the mend for every document made after it. jsPDF subscribes its events last first, so this
 * handler, pushed after jsPDF's font writer, runs before it and hands it the mended stream writer. */
export function presentationFormsReadAsTyped(): void {
  if (installed) return;
  installed = true;
  const events = (jsPDF.API as unknown as { events: [string, (args: { putStream: PutStream }) => void][] })
    .events;
  events.push([
    "putFont",
    (args) => {
      const put = args.putStream;
      args.putStream = (options) =>
        put(options.data.startsWith("/CIDInit") ? { ...options, data: readAsTyped(options.data) } : options);
    },
  ]);
}
