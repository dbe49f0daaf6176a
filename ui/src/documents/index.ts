/**
 * Loads what the first document needs (jsPDF and the builders, the fonts, the subsetter) ahead of the
 * first click, so the first PDF of a window costs about what a later one does. Nothing is kept from a
 * failure: the document's own load tries again.
 */
export function warmDocuments(): void {
  void import("./pdf/builders").catch(() => undefined);
  void import("./pdf/font").then((m) => m.loadPdfFonts()).catch(() => undefined);
}
