import { jsPDF } from "jspdf";
import { autoTable, type CellHookData, type RowInput } from "jspdf-autotable";
import type { PdfFont } from "./font";

// A subset tag ("six capitals +") tells readers the embedded font holds only the glyphs this document uses.
export const EMBEDDED_FONT = "LGVZHS+WenQuanYiZenHei";

export const TOP = 15;
// The lowest baseline a line of text may take; below it a flowing text continues on a new page.
export const BOTTOM = 282;
export const LEFT = 15;
export const RIGHT = 195;
export const WIDTH = 180;
export const LINE = 4;

export type Style = "normal" | "bold";

const MISSING = "□";

// Helvetica's single-byte WinAnsi set: printable ASCII, Latin-1 and Windows-1252's extra punctuation.
const WIN_ANSI_EXTRA = "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ";

export function isWinAnsi(text: string): boolean {
  for (const ch of text) {
    const c = ch.codePointAt(0) ?? 0;
    if ((c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff) || c === 0x0a || c === 0x0d || c === 0x09) continue;
    if (!WIN_ANSI_EXTRA.includes(ch)) return false;
  }
  return true;
}

/**
 * One document and the font state of its builder. Text that Helvetica can write is drawn in Helvetica as
 * the layout was measured for; any other text (Chinese, the trend's block characters) is drawn whole in
 * the embedded font, bold then being a stroked outline since the font has one weight.
 */
export class Pen {
  readonly doc: jsPDF;
  private style: Style = "normal";
  private size = 10;
  private readonly embeddedFont: PdfFont | null;
  private registered = false;

  constructor(font: PdfFont | null) {
    // Compressed streams: the embedded font's tables are mostly zeros and shrink to a third.
    this.doc = new jsPDF({ compress: true });
    this.embeddedFont = font;
  }

  // Registered on first use, so a document of Latin text alone carries no font at all.
  private register(): void {
    const font = this.embeddedFont;
    if (this.registered || !font) return;
    this.doc.addFileToVFS(font.file, font.binary);
    this.doc.addFont(font.file, EMBEDDED_FONT, "normal", undefined, "Identity-H");
    this.doc.addFont(font.file, EMBEDDED_FONT, "bold", undefined, "Identity-H");
    this.registered = true;
  }

  font(style: Style, size: number): this {
    this.style = style;
    this.size = size;
    return this;
  }

  private needsEmbedded(text: string): boolean {
    if (!this.embeddedFont || isWinAnsi(text)) return false;
    this.register();
    return true;
  }

  // A character the embedded font has no glyph for would vanish without a trace; it prints as "□" so
  // the reader sees something is missing.
  private covered(text: string): string {
    type Loaded = { metadata?: { cmap?: { unicode?: { codeMap?: Record<number, number> } } } };
    const getFont = this.doc.getFont.bind(this.doc) as unknown as (name: string, style: string) => Loaded;
    const font = getFont(EMBEDDED_FONT, "normal");
    const glyphs = font.metadata?.cmap?.unicode?.codeMap;
    if (!glyphs) return text;
    let out = "";
    for (const ch of text) {
      const c = ch.codePointAt(0) ?? 0;
      out += c < 0x20 || glyphs[c] !== undefined ? ch : MISSING;
    }
    return out;
  }

  /** Sets the font the text will be drawn in, and answers the text as that font can draw it. */
  private apply(text: string): { text: string; strokeBold: boolean } {
    const embedded = this.needsEmbedded(text);
    this.doc.setFont(embedded ? EMBEDDED_FONT : "helvetica", this.style);
    this.doc.setFontSize(this.size);
    return { text: embedded ? this.covered(text) : text, strokeBold: embedded && this.style === "bold" };
  }

  /** One line (or lines) at (x, y); `align` "center" centres it on x. */
  text(text: string | string[], x: number, y: number, align?: "center"): void {
    const drawn = this.apply(Array.isArray(text) ? text.join("\n") : text);
    const lines = drawn.text.split("\n");
    const content = lines.length === 1 ? (lines[0] ?? "") : lines;
    const options: Parameters<jsPDF["text"]>[3] = align ? { align } : {};
    if (drawn.strokeBold) {
      const width = this.doc.getLineWidth();
      this.doc.setLineWidth(this.size * 0.012);
      this.doc.text(content, x, y, { ...options, renderingMode: "fillThenStroke" });
      this.doc.setLineWidth(width);
    } else {
      this.doc.text(content, x, y, options);
    }
  }

  /** The text broken into lines of at most `width` mm in the font it will be drawn in (its own breaks kept). */
  lines(text: string, width = WIDTH): string[] {
    return this.doc.splitTextToSize(this.apply(text).text, width) as string[];
  }

  /**
   * Draws a wrapped text from (x, y), 4 mm a line, continuing on new pages when it reaches the foot,
   * and returns the cursor after it plus `gap`.
   */
  flow(text: string, x: number, y: number, gap: number): number {
    const lines = this.lines(text);
    let start = 0;
    let cursor = y;
    while (start < lines.length) {
      cursor = this.room(cursor);
      const room = Math.floor((BOTTOM - cursor) / LINE) + 1;
      const chunk = lines.slice(start, start + room);
      this.text(chunk, x, cursor);
      start += chunk.length;
      cursor += LINE * chunk.length;
    }
    return cursor + gap;
  }

  /** The cursor for one more line: a new page's top when a line at y would pass the foot. */
  room(y: number): number {
    if (y > BOTTOM) {
      this.newPage();
      return TOP;
    }
    return y;
  }

  rule(y: number, thickness: number, from = LEFT, to = RIGHT): void {
    this.doc.setLineWidth(thickness);
    this.doc.line(from, y, to, y);
  }

  newPage(): void {
    this.doc.addPage();
  }

  /** A striped table from y between the margins; returns the y where it ends. */
  table(y: number, options: { head: string[]; body: RowInput[]; foot?: RowInput[]; fontSize: number; padding: number }): number {
    const embedded = (data: CellHookData) => {
      if (!this.needsEmbedded(data.cell.text.join("\n"))) return;
      data.cell.styles.font = EMBEDDED_FONT;
      data.cell.text = data.cell.text.map((line) => this.covered(line));
    };
    autoTable(this.doc, {
      startY: y,
      margin: { left: LEFT, right: 210 - RIGHT },
      theme: "striped",
      head: [options.head],
      body: options.body,
      ...(options.foot ? { foot: options.foot } : {}),
      showHead: "everyPage",
      showFoot: "everyPage",
      styles: { fontSize: options.fontSize, cellPadding: options.padding },
      headStyles: { fillColor: [40, 40, 40] },
      footStyles: { fillColor: [240, 240, 240], textColor: 0, fontStyle: "bold" },
      didParseCell: embedded,
    });
    const last = (this.doc as unknown as { lastAutoTable?: { finalY?: number } }).lastAutoTable;
    return last?.finalY ?? y;
  }
}
