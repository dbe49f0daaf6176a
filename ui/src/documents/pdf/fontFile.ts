// What the pen needs to know of a TrueType font before it draws with it: which characters it has and how
// wide each is. Read straight from the file's cmap, head, hhea and hmtx tables, once per page.

const SFNT_VERSIONS = [0x00010000, 0x74727565 /* true */];

export class FontFile {
  readonly bytes: Uint8Array;
  private readonly glyphs = new Map<number, number>();
  private readonly advances: Uint16Array;
  private readonly unitsPerEm: number;

  /**
   * Checks the bytes are a TrueType font (a missing asset would come back as the HTML page).
   * `drawable` tells which glyphs are at hand, for a font whose outlines come in blocks.
   */
  constructor(
    bytes: Uint8Array,
    private readonly drawable: (glyph: number) => boolean = () => true,
  ) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (bytes.length < 12 || !SFNT_VERSIONS.includes(view.getUint32(0)))
      throw new Error("The document font could not be read");
    this.bytes = bytes;
    const tables = new Map<string, number>();
    const count = view.getUint16(4);
    for (let i = 0; i < count; i++) {
      const at = 12 + i * 16;
      const tag = String.fromCharCode(
        bytes[at] ?? 0,
        bytes[at + 1] ?? 0,
        bytes[at + 2] ?? 0,
        bytes[at + 3] ?? 0,
      );
      tables.set(tag, view.getUint32(at + 8));
    }
    const table = (tag: string): number => {
      const offset = tables.get(tag);
      if (offset === undefined) throw new Error("The document font could not be read");
      return offset;
    };
    this.unitsPerEm = view.getUint16(table("head") + 18);
    const metrics = view.getUint16(table("hhea") + 34);
    const hmtx = table("hmtx");
    this.advances = new Uint16Array(metrics);
    for (let g = 0; g < metrics; g++) this.advances[g] = view.getUint16(hmtx + g * 4);
    this.readCmap(view, table("cmap"));
  }

  // The Unicode subtable: format 12 (every plane) where there is one, else format 4 (the BMP).
  private readCmap(view: DataView, cmap: number): void {
    const count = view.getUint16(cmap + 2);
    let best = -1;
    let bestFormat = 0;
    for (let i = 0; i < count; i++) {
      const platform = view.getUint16(cmap + 4 + i * 8);
      const encoding = view.getUint16(cmap + 6 + i * 8);
      const at = cmap + view.getUint32(cmap + 8 + i * 8);
      const format = view.getUint16(at);
      const unicode = platform === 0 || (platform === 3 && (encoding === 1 || encoding === 10));
      if (unicode && (format === 12 || (format === 4 && bestFormat !== 12))) {
        best = at;
        bestFormat = format;
      }
    }
    if (best < 0) throw new Error("The document font could not be read");
    if (bestFormat === 12) {
      const groups = view.getUint32(best + 12);
      for (let i = 0; i < groups; i++) {
        const at = best + 16 + i * 12;
        const start = view.getUint32(at);
        const end = view.getUint32(at + 4);
        const glyph = view.getUint32(at + 8);
        for (let c = start; c <= end; c++) this.glyphs.set(c, glyph + c - start);
      }
      return;
    }
    const segments = view.getUint16(best + 6) / 2;
    const ends = best + 14;
    const starts = ends + segments * 2 + 2;
    const deltas = starts + segments * 2;
    const ranges = deltas + segments * 2;
    for (let s = 0; s < segments; s++) {
      const end = view.getUint16(ends + s * 2);
      const start = view.getUint16(starts + s * 2);
      const delta = view.getUint16(deltas + s * 2);
      const rangeAt = ranges + s * 2;
      const range = view.getUint16(rangeAt);
      for (let c = start; c <= end && c !== 0xffff; c++) {
        let glyph: number;
        if (range === 0) glyph = (c + delta) & 0xffff;
        else {
          glyph = view.getUint16(rangeAt + range + (c - start) * 2);
          if (glyph !== 0) glyph = (glyph + delta) & 0xffff;
        }
        if (glyph !== 0) this.glyphs.set(c, glyph);
      }
    }
  }

  /** The font's glyph for a character, whether or not its outline is at hand. */
  glyph(codePoint: number): number | undefined {
    return this.glyphs.get(codePoint);
  }

  has(codePoint: number): boolean {
    const glyph = this.glyphs.get(codePoint);
    return glyph !== undefined && this.drawable(glyph);
  }

  /** The advance of a character in ems (0 for one the font lacks). */
  advance(codePoint: number): number {
    const glyph = this.glyphs.get(codePoint);
    if (glyph === undefined || !this.drawable(glyph)) return 0;
    const last = this.advances.length - 1;
    return (this.advances[Math.min(glyph, last)] ?? 0) / this.unitsPerEm;
  }
}

/** The bytes as jsPDF takes a font: one character per byte. */
export function binaryString(bytes: Uint8Array): string {
  const parts: string[] = [];
  for (let i = 0; i < bytes.length; i += 0x1000) {
    parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x1000) as unknown as number[]));
  }
  return parts.join("");
}
