// What the pen needs to know of a TrueType font before it draws with it: which characters it has and how
// wide each is. Read straight from the file's cmap, head, hhea and hmtx tables, once per page.

const SFNT_VERSIONS = [0x00010000, 0x74727565 /* true */];

export class FontFile {
  readonly bytes: Uint8Array;
  private readonly glyphs = new Map<number, number>();
  private lookup: (codePoint: number) => number = () => 0;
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

  // The Unicode subtable: format 12 (every plane) where there is one, else format 4 (the BMP). It is
  // looked into per character (a font of 20,000 characters is read in no time, most never asked for).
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
    this.lookup = bestFormat === 12 ? this.format12(view, best) : this.format4(view, best);
  }

  private format12(view: DataView, at: number): (c: number) => number {
    const groups = view.getUint32(at + 12);
    return (c) => {
      let lo = 0;
      let hi = groups - 1;
      while (lo <= hi) {
        const mid = (lo + hi) >> 1;
        const group = at + 16 + mid * 12;
        if (c < view.getUint32(group)) hi = mid - 1;
        else if (c > view.getUint32(group + 4)) lo = mid + 1;
        else return view.getUint32(group + 8) + c - view.getUint32(group);
      }
      return 0;
    };
  }

  private format4(view: DataView, at: number): (c: number) => number {
    const segments = view.getUint16(at + 6) / 2;
    const ends = at + 14;
    const starts = ends + segments * 2 + 2;
    const deltas = starts + segments * 2;
    const ranges = deltas + segments * 2;
    return (c) => {
      if (c > 0xfffe) return 0;
      let lo = 0;
      let hi = segments - 1;
      while (lo < hi) {
        const mid = (lo + hi) >> 1;
        if (view.getUint16(ends + mid * 2) < c) lo = mid + 1;
        else hi = mid;
      }
      const start = view.getUint16(starts + lo * 2);
      if (c < start || c > view.getUint16(ends + lo * 2)) return 0;
      const delta = view.getUint16(deltas + lo * 2);
      const rangeAt = ranges + lo * 2;
      const range = view.getUint16(rangeAt);
      if (range === 0) return (c + delta) & 0xffff;
      const glyph = view.getUint16(rangeAt + range + (c - start) * 2);
      return glyph === 0 ? 0 : (glyph + delta) & 0xffff;
    };
  }

  /** The font's glyph for a character, whether or not its outline is at hand. */
  glyph(codePoint: number): number | undefined {
    let glyph = this.glyphs.get(codePoint);
    if (glyph === undefined) {
      glyph = this.lookup(codePoint);
      this.glyphs.set(codePoint, glyph);
    }
    return glyph === 0 ? undefined : glyph;
  }

  has(codePoint: number): boolean {
    const glyph = this.glyph(codePoint);
    return glyph !== undefined && this.drawable(glyph);
  }

  /** The advance of a character in ems (0 for one the font lacks). */
  advance(codePoint: number): number {
    const glyph = this.glyph(codePoint);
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
