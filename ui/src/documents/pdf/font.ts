// The fonts the documents embed for text that Helvetica cannot draw, each a separate asset made by
// ui/scripts/pdf-font.mjs, so the page's start script does not carry them. The subsetter and the CJK
// face's base are fetched when a documents page opens; a document then fetches what its characters need:
// the Latin or Arabic face, and of the CJK face only the blocks that hold its characters. Each is read
// and handed to the subsetter once, and kept for the page's life.
import subsetWasmUrl from "harfbuzzjs/dist/harfbuzz-subset.wasm?url";
import { BlockFace } from "./blockFont";
import { ALWAYS, ARABIC, charactersOf, MISSING } from "./characters";
import { inRanges, SANS_RANGES } from "./faceRanges.mjs";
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

/**
 * The embedded faces; the CJK font has one weight, its bold is drawn as a stroked outline. A face
 * not fetched (null) is one no character of the document is drawn in.
 */
export interface PdfFonts {
  sans: Record<Style, PdfFace> | null;
  arabic: Record<Style, PdfFace> | null;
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
const NAMES = {
  sans: "LGVLSR+LiberationSans",
  sansBold: "LGVLSB+LiberationSans-Bold",
  arabic: "LGVNAR+NotoSansArabic",
  arabicBold: "LGVNAB+NotoSansArabic-Bold",
} as const;

function face(subsetter: Subsetter, name: string, bytes: Uint8Array): PdfFace {
  return { name, file: new FontFile(bytes), cutter: subsetter.face(bytes) };
}

/** The fonts from their files, the CJK face whole (as Node reads it, in tests and benchmarks). */
export async function pdfFontsFromBytes(
  files: PdfFontFiles & { cjk: Uint8Array },
  wasm: BufferSource,
): Promise<PdfFonts> {
  const subsetter = await Subsetter.start(wasm);
  const of = (k: keyof typeof PDF_FONT_FILES) => face(subsetter, NAMES[k], files[k]);
  return {
    sans: { normal: of("sans"), bold: of("sansBold") },
    arabic: { normal: of("arabic"), bold: of("arabicBold") },
    cjk: face(subsetter, CJK_NAME, files.cjk),
  };
}

type Fetcher = typeof fetch;
type Pair = Record<Style, PdfFace>;

async function fetchBytes(fetcher: Fetcher, url: string): Promise<Uint8Array<ArrayBuffer>> {
  const reply = await fetcher(url);
  if (!reply.ok) throw new Error(`The document font could not be loaded (${reply.status})`);
  return new Uint8Array(await reply.arrayBuffer());
}

/** What a page has loaded; a failed fetch is tried again on the next call. */
class Loader {
  private subsetter: Promise<Subsetter> | null = null;
  private cjk: Promise<BlockFace> | null = null;
  private readonly pairs = new Map<"sans" | "arabic", Promise<Pair>>();
  private readonly fetching = new Map<number, Promise<Uint8Array<ArrayBuffer>>>();

  constructor(private readonly fetcher: Fetcher) {}

  private retried<T>(promise: Promise<T>, forget: () => void): Promise<T> {
    promise.catch(forget);
    return promise;
  }

  // The CJK face's base comes apart from the subsetter, so a document's blocks are asked for while the
  // subsetter is still on its way.
  start(): { subsetter: Promise<Subsetter>; cjk: Promise<BlockFace> } {
    this.subsetter ??= this.retried(
      fetchBytes(this.fetcher, SUBSET_WASM_URL).then((wasm) => Subsetter.start(wasm)),
      () => (this.subsetter = null),
    );
    this.cjk ??= this.retried(
      fetchBytes(this.fetcher, CJK_BASE_URL).then((base) => new BlockFace(CJK_NAME, base)),
      () => (this.cjk = null),
    );
    return { subsetter: this.subsetter, cjk: this.cjk };
  }

  private pair(which: "sans" | "arabic"): Promise<Pair> {
    let pending = this.pairs.get(which);
    if (!pending) {
      const bold = which === "sans" ? "sansBold" : "arabicBold";
      const keys: (keyof typeof PDF_FONT_FILES)[] = [which, bold];
      pending = this.retried(
        Promise.all([
          this.start().subsetter,
          ...keys.map((k) => fetchBytes(this.fetcher, PDF_FONT_URL + PDF_FONT_FILES[k])),
        ]).then(([subsetter, normal, heavy]) => ({
          normal: face(subsetter as Subsetter, NAMES[which], normal as Uint8Array),
          bold: face(subsetter as Subsetter, NAMES[bold], heavy as Uint8Array),
        })),
        () => this.pairs.delete(which),
      );
      this.pairs.set(which, pending);
    }
    return pending;
  }

  // The faces the characters are drawn in, chosen as the setter chooses them: Helvetica's own are
  // none; Arabic in the Arabic face; what the Latin face is cut to in it, unless it lacks them; the rest
  // in the CJK face; a character none has is drawn as the mark, which the Latin face has.
  async fonts(content: unknown): Promise<PdfFonts> {
    const started = this.start();
    const cjk = await started.cjk;
    const chars = [...charactersOf(content, new Set(ALWAYS))].filter(
      (c) => !HELVETICA.normal.has(c) && c !== MISSING.charCodeAt(0),
    );
    const arabic = chars.filter((c) => ARABIC.test(String.fromCodePoint(c)));
    const other = chars.filter((c) => !ARABIC.test(String.fromCodePoint(c)));
    const latin = other.filter((c) => inRanges(SANS_RANGES, c));
    const rest = other.filter((c) => !inRanges(SANS_RANGES, c));
    const lacking = rest.some((c) => cjk.file.glyph(c) === undefined);
    const both = (pair: Pair, c: number) => pair.normal.file.has(c) && pair.bold.file.has(c);
    const sansFor = async () => {
      const sans = await this.pair("sans");
      await this.blocks(
        cjk,
        latin.filter((c) => !both(sans, c)),
      );
    };
    const [subsetter, arabicPair] = await Promise.all([
      started.subsetter,
      arabic.length > 0 ? this.pair("arabic") : null,
      latin.length > 0 || lacking ? sansFor() : null,
      this.blocks(cjk, rest),
    ]);
    if (arabicPair && arabic.some((c) => !both(arabicPair, c))) await this.pair("sans");
    cjk.attach(subsetter);
    return {
      sans: (await this.pairs.get("sans")?.catch(() => null)) ?? null,
      arabic: arabicPair,
      cjk,
    };
  }

  // Each block is asked for once however many documents (and the page's own preload) want it at once;
  // a failed one is asked for again by the next document.
  private async blocks(cjk: BlockFace, chars: number[]): Promise<void> {
    const missing = cjk.missing(chars);
    if (missing.length === 0) return;
    const blocks = await Promise.all(
      missing.map((n) => {
        let pending = this.fetching.get(n);
        if (!pending) {
          pending = fetchBytes(this.fetcher, `${CJK_BLOCKS_URL}${n}.bin`);
          this.fetching.set(n, pending);
          pending.finally(() => this.fetching.delete(n)).catch(() => {});
        }
        return pending;
      }),
    );
    cjk.add(new Map(missing.map((n, i) => [n, blocks[i] as Uint8Array])));
  }
}

const loaders = new WeakMap<Fetcher, Loader>();
const defaultFetch: Fetcher = (input, init) => fetch(input, init);

function loader(fetcher: Fetcher): Loader {
  let found = loaders.get(fetcher);
  if (!found) {
    found = new Loader(fetcher);
    loaders.set(fetcher, found);
  }
  return found;
}

/**
 * Starts fetching the subsetter and the CJK face's base when a page that builds documents opens, with
 * what the characters of `content` (the page's data, once it has it) are drawn in, and has the
 * subsetter cut once, so its code is compiled and the blocks put together before the first document.
 * Settles when done; a failure is left for the document's own load to meet again.
 */
export function preloadPdfFonts(content: unknown = null, fetcher: Fetcher = defaultFetch): Promise<void> {
  return loader(fetcher)
    .fonts(content)
    .then((fonts) => {
      fonts.cjk.cutter.cut(ALWAYS);
    })
    .catch(() => {});
}

/** The fonts for a document whose input is `content`, with what its characters are drawn in. */
export function loadPdfFonts(content: unknown, fetcher: Fetcher = defaultFetch): Promise<PdfFonts> {
  return loader(fetcher).fonts(content);
}
