// The CJK face, whose outlines come in blocks (ui/scripts/pdf-font.mjs writes them): the page fetches
// its base (character map, metrics) and then only the blocks that hold the characters a document
// prints, not all 7 MB. The blocks at hand are put together into one font, which the subsetter cuts as
// it cuts any other; a character whose block is not here counts as one the font lacks.
import type { PdfFace } from "./font";
import { FontFile } from "./fontFile";
import { BLOCK_GLYPHS, joinFont, readBlock } from "./fontBlocks.mjs";
import type { Subsetter, SubsetFace } from "./subset";

export class BlockFace implements PdfFace {
  readonly file: FontFile;
  private readonly blocks = new Map<number, Uint8Array>();
  private joined: SubsetFace | null = null;
  private stale = true;

  private subsetter: Subsetter | null = null;

  constructor(
    readonly name: string,
    private readonly base: Uint8Array,
  ) {
    this.file = new FontFile(base, (glyph) => this.blocks.has(Math.floor(glyph / BLOCK_GLYPHS)));
  }

  // Put together when a document first cuts it after new blocks came: once per set of blocks. Builders
  // cut synchronously, so no document is between two cuts of the old copy when it is let go.
  private current(): SubsetFace {
    if (!this.subsetter) throw new Error("The document font could not be cut");
    if (this.stale || !this.joined) {
      const joined = this.subsetter.face(joinFont(this.base, this.blocks.values()));
      this.joined?.dispose();
      this.joined = joined;
      this.stale = false;
    }
    return this.joined;
  }

  readonly cutter: SubsetFace = {
    cut: (codePoints) => this.current().cut(codePoints),
    dispose: () => {
      this.joined?.dispose();
      this.joined = null;
    },
  };

  /**
   * The blocks, not yet here, that hold the font's glyphs for these characters; with the first, the
   * block of the glyph every cut carries (.notdef).
   */
  missing(codePoints: Iterable<number>): number[] {
    const wanted = new Set<number>();
    if (!this.blocks.has(0)) wanted.add(0);
    for (const c of codePoints) {
      const glyph = this.file.glyph(c);
      if (glyph === undefined) continue;
      const block = Math.floor(glyph / BLOCK_GLYPHS);
      if (!this.blocks.has(block)) wanted.add(block);
    }
    return [...wanted].sort((a, b) => a - b);
  }

  /** The subsetter that cuts the face, once it has started (the base comes without it). */
  attach(subsetter: Subsetter): void {
    this.subsetter = subsetter;
  }

  /** Takes fetched blocks in; throws, taking none, when one is no block. */
  add(blocks: Map<number, Uint8Array>): void {
    for (const bytes of blocks.values()) readBlock(bytes);
    for (const [index, bytes] of blocks) {
      if (this.blocks.has(index)) continue;
      this.blocks.set(index, bytes);
      this.stale = true;
    }
  }
}
