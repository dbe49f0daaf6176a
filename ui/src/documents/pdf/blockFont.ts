// The CJK face, whose outlines come in blocks (ui/scripts/pdf-font.mjs writes them): the page fetches
// its base (character map, metrics) and then only the blocks that hold the characters a document
// prints, not all 7 MB. The blocks at hand are put together into one font, which the subsetter cuts as
// it cuts any other; a character whose block is not here counts as one the font lacks.
import type { PdfFace } from "./font";
import { FontFile } from "./fontFile";
import { BLOCK_GLYPHS, joinFont } from "./fontBlocks.mjs";
import type { Subsetter, SubsetFace } from "./subset";

export class BlockFace implements PdfFace {
  readonly file: FontFile;
  private readonly blocks = new Map<number, Uint8Array>();
  private joined: SubsetFace;

  constructor(
    readonly name: string,
    private readonly base: Uint8Array,
    private readonly subsetter: Subsetter,
  ) {
    this.file = new FontFile(base, (glyph) => this.blocks.has(Math.floor(glyph / BLOCK_GLYPHS)));
    this.joined = subsetter.face(joinFont(base, []));
  }

  readonly cutter: SubsetFace = {
    cut: (codePoints) => this.joined.cut(codePoints),
    dispose: () => this.joined.dispose(),
  };

  /** The blocks, not yet here, that hold the font's glyphs for these characters. */
  missing(codePoints: Iterable<number>): number[] {
    const wanted = new Set<number>();
    for (const c of codePoints) {
      const glyph = this.file.glyph(c);
      if (glyph === undefined) continue;
      const block = Math.floor(glyph / BLOCK_GLYPHS);
      if (!this.blocks.has(block)) wanted.add(block);
    }
    return [...wanted].sort((a, b) => a - b);
  }

  /** Takes fetched blocks in; the subsetter's copy is made again from all blocks at hand. */
  add(blocks: Map<number, Uint8Array>): void {
    let fresh = false;
    for (const [index, bytes] of blocks) {
      if (this.blocks.has(index)) continue;
      this.blocks.set(index, bytes);
      fresh = true;
    }
    if (!fresh) return;
    // Builders cut synchronously, so no document is between two cuts of the old copy here.
    const joined = this.subsetter.face(joinFont(this.base, this.blocks.values()));
    this.joined.dispose();
    this.joined = joined;
  }
}
