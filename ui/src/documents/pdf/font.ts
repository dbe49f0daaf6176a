// The fonts the documents embed for text that Helvetica cannot draw, each a separate asset made by
// ui/scripts/pdf-font.mjs and fetched the first time a document is built, so the page's start script
// does not carry them. They are read and handed to the subsetter once, and kept for the page's life.
import subsetWasmUrl from "harfbuzzjs/dist/harfbuzz-subset.wasm?url";
import { FontFile } from "./fontFile";
import { Subsetter, type SubsetFace } from "./subset";

export type Style = "normal" | "bold";

/** One font file: its metrics for measuring, and the subsetter's copy to cut per document. */
export interface PdfFace {
  /** The name the PDF gives the embedded cut (a subset tag, "six capitals +", then the font's name). */
  name: string;
  file: FontFile;
  cutter: SubsetFace;
}

/** The embedded faces; the CJK font has one weight, its bold is drawn as a stroked outline. */
export interface PdfFonts {
  sans: Record<Style, PdfFace>;
  arabic: Record<Style, PdfFace>;
  cjk: PdfFace;
}

export const PDF_FONT_FILES = {
  cjk: "lingvale-pdf.ttf",
  sans: "lingvale-pdf-sans.ttf",
  sansBold: "lingvale-pdf-sans-bold.ttf",
  arabic: "lingvale-pdf-arabic.ttf",
  arabicBold: "lingvale-pdf-arabic-bold.ttf",
} as const;

export type PdfFontFiles = Record<keyof typeof PDF_FONT_FILES, Uint8Array<ArrayBuffer>>;

export const PDF_FONT_URL = "/fonts/";
export const SUBSET_WASM_URL: string = subsetWasmUrl;

export async function pdfFontsFromBytes(files: PdfFontFiles, wasm: BufferSource): Promise<PdfFonts> {
  const subsetter = await Subsetter.start(wasm);
  const face = (name: string, bytes: Uint8Array): PdfFace => ({
    name,
    file: new FontFile(bytes),
    cutter: subsetter.face(bytes),
  });
  return {
    sans: {
      normal: face("LGVLSR+LiberationSans", files.sans),
      bold: face("LGVLSB+LiberationSans-Bold", files.sansBold),
    },
    arabic: {
      normal: face("LGVNAR+NotoSansArabic", files.arabic),
      bold: face("LGVNAB+NotoSansArabic-Bold", files.arabicBold),
    },
    cjk: face("LGVZHS+WenQuanYiZenHei", files.cjk),
  };
}

let pending: Promise<PdfFonts> | null = null;

/** Fetches the fonts and the subsetter once per page; a failed fetch is tried again on the next call. */
export function loadPdfFonts(fetcher: typeof fetch = (input, init) => fetch(input, init)): Promise<PdfFonts> {
  if (!pending) {
    pending = (async () => {
      const get = async (url: string) => {
        const reply = await fetcher(url);
        if (!reply.ok) throw new Error(`The document font could not be loaded (${reply.status})`);
        return new Uint8Array(await reply.arrayBuffer());
      };
      const keys = Object.keys(PDF_FONT_FILES) as (keyof typeof PDF_FONT_FILES)[];
      const [wasm, ...bytes] = await Promise.all([
        get(SUBSET_WASM_URL),
        ...keys.map((k) => get(PDF_FONT_URL + PDF_FONT_FILES[k])),
      ]);
      const files = Object.fromEntries(keys.map((k, i) => [k, bytes[i]])) as PdfFontFiles;
      return pdfFontsFromBytes(files, wasm as Uint8Array<ArrayBuffer>);
    })();
    pending.catch(() => {
      pending = null;
    });
  }
  return pending;
}
