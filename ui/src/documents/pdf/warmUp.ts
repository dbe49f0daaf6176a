// A page that builds documents runs jsPDF once on a one-line document while the practitioner reads it,
// so the first real document does not wait for the script engine to compile jsPDF's code paths.
import type { PdfFonts } from "./font";
import { Pen } from "./pen";
import { pdfBytes } from "./save";

// Characters the fonts always hold: the run needs no block fetched for a document.
const LINE = "Warm 97810 █░";

/** Builds and writes out a one-page document with a table in the embedded fonts, and drops it. */
export function warmUpPdf(fonts: PdfFonts | null): number {
  const pen = new Pen(fonts, LINE);
  pen.font("bold", 12).text(LINE, 105, 20, "center");
  pen.font("normal", 9).flow(LINE, 15, 30, 2);
  pen.table(40, { head: ["Code", "Total"], body: [["97810", "$80.00"]], fontSize: 9, padding: 1.5 });
  return pdfBytes(pen.doc).length;
}
