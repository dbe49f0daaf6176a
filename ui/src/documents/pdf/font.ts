// The font the documents embed for text that Helvetica cannot draw. It is a separate asset (made from
// WenQuanYi Zen Hei by ui/scripts/pdf-font.mjs) fetched the first time a document is built, so the
// page's start script does not carry it.

/** A TrueType font as jsPDF takes it: the file's bytes as a binary string. */
export interface PdfFont {
  file: string;
  binary: string;
}

export const PDF_FONT_URL = "/fonts/lingvale-pdf.ttf";

const SFNT_VERSIONS = [0x00010000, 0x74727565 /* true */];

/** Checks the bytes are a TrueType font (a missing asset would come back as the HTML page). */
export function pdfFontFromBytes(bytes: Uint8Array): PdfFont {
  const head = bytes.length >= 4 ? new DataView(bytes.buffer, bytes.byteOffset, 4).getUint32(0) : 0;
  if (!SFNT_VERSIONS.includes(head)) throw new Error("The document font could not be read");
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return { file: "lingvale-pdf.ttf", binary };
}

let pending: Promise<PdfFont> | null = null;

/** Fetches the font once per page; a failed fetch is tried again on the next call. */
export function loadPdfFont(fetcher: typeof fetch = (input, init) => fetch(input, init)): Promise<PdfFont> {
  if (!pending) {
    pending = (async () => {
      const reply = await fetcher(PDF_FONT_URL);
      if (!reply.ok) throw new Error(`The document font could not be loaded (${reply.status})`);
      return pdfFontFromBytes(new Uint8Array(await reply.arrayBuffer()));
    })();
    pending.catch(() => {
      pending = null;
    });
  }
  return pending;
}
