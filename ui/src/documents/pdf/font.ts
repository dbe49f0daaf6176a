// The fonts the documents embed for text that Helvetica cannot draw, each a separate asset made by
// ui/scripts/pdf-font.mjs and fetched when a documents page opens or a document is built, so the page's
// start script does not carry them. They are read and handed to the subsetter once, and kept for the
// page's life; of the CJK face only the blocks of the characters that documents print are fetched.
import subsetWasmUrl from "harfbuzzjs/dist/harfbuzz-subset.wasm?url";
import { BlockFace } from "./blockFont";
import { ALWAYS, charactersOf } from "./characters";
import { FontFile } from "./fontFile";
import { HELVETICA } from "./helvetica";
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
  sans: "lingvale-pdf-sans.ttf",
  sansBold: "lingvale-pdf-sans-bold.ttf",
  arabic: "lingvale-pdf-arabic.ttf",
  arabicBold: "lingvale-pdf-arabic-bold.ttf",
} as const;

export type PdfFontFiles = Record<keyof typeof PDF_FONT_FILES, Uint8Array<ArrayBuffer>>;

export const PDF_FONT_URL = "/fonts/";
/** The CJK face's base and its blocks of outlines (`${CJK_BLOCKS_URL}${n}.bin`). */
export const CJK_BASE_URL = "/fonts/lingvale-pdf-cjk/base.bin";
export const CJK_BLOCKS_URL = "/fonts/lingvale-pdf-cjk/";
export const SUBSET_WASM_URL: string = subsetWasmUrl;

const CJK_NAME = "LGVZHS+WenQuanYiZenHei";

function faces(subsetter: Subsetter, files: PdfFontFiles): Omit<PdfFonts, "cjk"> {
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
  };
}

/** The fonts from their files, the CJK face whole (as Node reads it, in tests and benchmarks). */
export async function pdfFontsFromBytes(
  files: PdfFontFiles & { cjk: Uint8Array },
  wasm: BufferSource,
): Promise<PdfFonts> {
  const subsetter = await Subsetter.start(wasm);
  const cjk = files.cjk;
  return {
    ...faces(subsetter, files),
    cjk: { name: CJK_NAME, file: new FontFile(cjk), cutter: subsetter.face(cjk) },
  };
}

type Fetcher = typeof fetch;

async function fetchBytes(fetcher: Fetcher, url: string): Promise<Uint8Array<ArrayBuffer>> {
  const reply = await fetcher(url);
  if (!reply.ok) throw new Error(`The document font could not be loaded (${reply.status})`);
  return new Uint8Array(await reply.arrayBuffer());
}

interface Loaded {
  fonts: PdfFonts;
  cjk: BlockFace;
}

let pending: Promise<Loaded> | null = null;

// The subsetter, the whole Latin and Arabic faces and the CJK face's base, once per page; a failed
// fetch is tried again on the next call.
function start(fetcher: Fetcher): Promise<Loaded> {
  if (!pending) {
    pending = (async () => {
      const keys = Object.keys(PDF_FONT_FILES) as (keyof typeof PDF_FONT_FILES)[];
      const [wasm, base, ...bytes] = await Promise.all([
        fetchBytes(fetcher, SUBSET_WASM_URL),
        fetchBytes(fetcher, CJK_BASE_URL),
        ...keys.map((k) => fetchBytes(fetcher, PDF_FONT_URL + PDF_FONT_FILES[k])),
      ]);
      const files = Object.fromEntries(keys.map((k, i) => [k, bytes[i]])) as PdfFontFiles;
      const subsetter = await Subsetter.start(wasm);
      const cjk = new BlockFace(CJK_NAME, base, subsetter);
      return { fonts: { ...faces(subsetter, files), cjk }, cjk };
    })();
    pending.catch(() => {
      pending = null;
    });
  }
  return pending;
}

const defaultFetch: Fetcher = (input, init) => fetch(input, init);

/** Starts fetching the fonts before a document needs them, when a page that builds documents opens. */
export function preloadPdfFonts(fetcher: Fetcher = defaultFetch): void {
  start(fetcher).catch(() => {});
}

/**
 * The fonts for a document whose input is `content`: with every CJK block that holds one of its
 * characters, each fetched once per page.
 */
export async function loadPdfFonts(content: unknown, fetcher: Fetcher = defaultFetch): Promise<PdfFonts> {
  const { fonts, cjk } = await start(fetcher);
  const wanted = [...charactersOf(content, new Set(ALWAYS))].filter((c) => !HELVETICA.normal.has(c));
  const missing = cjk.missing(wanted);
  if (missing.length > 0) {
    const blocks = await Promise.all(missing.map((n) => fetchBytes(fetcher, `${CJK_BLOCKS_URL}${n}.bin`)));
    cjk.add(new Map(missing.map((n, i) => [n, blocks[i] as Uint8Array])));
  }
  return fonts;
}
