import { jsPDF } from "jspdf";
import { autoTable, type RowInput } from "jspdf-autotable";
import type { PdfFace, PdfFonts, Style } from "./font";
import { binaryString } from "./fontFile";
import { ALWAYS, charactersOf } from "./characters";
import { Setter, shape, type Run } from "./setting";
import { presentationFormsReadAsTyped } from "./toUnicode";

export type { Style } from "./font";

export const TOP = 15;
// The lowest baseline a line of text may take; below it a flowing text continues on a new page.
export const BOTTOM = 282;
export const LEFT = 15;
export const RIGHT = 195;
export const WIDTH = 180;
export const LINE = 4;

presentationFormsReadAsTyped();

type TextOptions = NonNullable<Parameters<jsPDF["text"]>[3]>;
type Cut = { name: string; has: Set<number> };

/**
 * One document and the font state of its builder. Text that Helvetica can write is drawn in Helvetica;
 * the rest in the embedded face for its script (Liberation Sans, with Helvetica's metrics, for Latin,
 * Greek, Cyrillic and Hebrew; Noto Sans Arabic; WenQuanYi Zen Hei for CJK, whose bold is a stroked
 * outline since it has one weight). Each face is cut to the document's characters when first used, so
 * a document of Latin text alone carries no font at all. jsPDF's own text drawing and measuring are
 * routed through the setter, so the tables set their cells the same way.
 */
export class Pen {
  readonly doc: jsPDF;
  private readonly setter: Setter;
  private readonly wanted: Set<number>;
  private readonly cuts = new Map<PdfFace, Cut>();
  private readonly drawText: jsPDF["text"];

  /** `content`: the document's input, whose characters the embedded faces are cut to. */
  constructor(
    private readonly fonts: PdfFonts | null,
    content: unknown = null,
  ) {
    // Compressed streams: the embedded font's tables are mostly zeros and shrink to a third.
    this.doc = new jsPDF({ compress: true });
    this.setter = new Setter(fonts);
    this.wanted = charactersOf(content, new Set(ALWAYS), shape);
    const doc = this.doc;
    this.drawText = doc.text.bind(doc);
    doc.text = ((text: string | string[], x: number, y: number, options?: TextOptions) => {
      this.draw(text, x, y, options ?? {});
      return doc;
    }) as jsPDF["text"];
    doc.getStringUnitWidth = (text: string) => this.setter.width(text, this.style());
    doc.getTextWidth = (text: string) =>
      (this.setter.width(text, this.style()) * doc.getFontSize()) / doc.internal.scaleFactor;
    doc.splitTextToSize = ((text: string | string[], width: number, options?: { fontSize?: number }) => {
      const size = options?.fontSize ?? doc.getFontSize();
      const ems = (width * doc.internal.scaleFactor) / size;
      return (Array.isArray(text) ? text : [text]).flatMap((t) => this.setter.wrap(t, ems, this.style()));
    }) as jsPDF["splitTextToSize"];
  }

  private style(): Style {
    return this.doc.getFont().fontStyle === "bold" ? "bold" : "normal";
  }

  font(style: Style, size: number): this {
    this.doc.setFont("helvetica", style);
    this.doc.setFontSize(size);
    return this;
  }

  // The face cut to the document's characters, registered with jsPDF the first time it draws. A run
  // with a character outside the cut (text not from the document's input) gets a fresh, wider cut.
  private use(face: PdfFace, text: string): string {
    let cut = this.cuts.get(face);
    const codes = Array.from(text, (ch) => ch.codePointAt(0) ?? 0);
    if (!cut || codes.some((c) => !cut?.has.has(c))) {
      const has = new Set([...this.wanted, ...(cut?.has ?? []), ...codes].filter((c) => face.file.has(c)));
      const name = cut ? `${face.name}-${this.cuts.size + 1}` : face.name;
      const file = `${name}.ttf`;
      this.doc.addFileToVFS(file, binaryString(face.cutter.cut(has)));
      this.doc.addFont(file, name, "normal", undefined, "Identity-H");
      cut = { name, has };
      this.cuts.set(face, cut);
    }
    return cut.name;
  }

  private drawRun(run: Run, x: number, y: number, style: Style, options: TextOptions): void {
    const doc = this.doc;
    const plain = {
      ...options,
      align: undefined,
      maxWidth: undefined,
      isInputVisual: true,
      isOutputVisual: true,
    };
    if (!run.face) {
      this.drawText(run.text, x, y, plain);
      return;
    }
    const stroked = style === "bold" && run.face === this.fonts?.cjk;
    doc.setFont(this.use(run.face, run.text), "normal");
    if (stroked) {
      const width = doc.getLineWidth();
      doc.setLineWidth(doc.getFontSize() * 0.012);
      this.drawText(run.text, x, y, { ...plain, renderingMode: "fillThenStroke" });
      doc.setLineWidth(width);
    } else {
      this.drawText(run.text, x, y, plain);
    }
    doc.setFont("helvetica", style);
  }

  // Each line set run by run from its left end; "center" and "right" place it by its measured width.
  private draw(text: string | string[], x: number, y: number, options: TextOptions): void {
    const doc = this.doc;
    const style = this.style();
    const mm = doc.getFontSize() / doc.internal.scaleFactor;
    const lines = (Array.isArray(text) ? text : [text]).flatMap((t) => t.split(/\r\n|\r|\n/));
    const step = mm * (options.lineHeightFactor ?? doc.getLineHeightFactor());
    lines.forEach((line, i) => {
      const runs = this.setter.runs(line, style);
      const width = runs.reduce((sum, r) => sum + r.width, 0) * mm;
      let at = options.align === "center" ? x - width / 2 : options.align === "right" ? x - width : x;
      for (const run of runs) {
        this.drawRun(run, at, y + i * step, style, options);
        at += run.width * mm;
      }
    });
  }

  /** One line (or lines) at (x, y); `align` "center" centres it on x. */
  text(text: string | string[], x: number, y: number, align?: "center"): void {
    this.doc.text(text, x, y, align ? { align } : {});
  }

  /** The text broken into lines of at most `width` mm in the fonts it will be drawn in (its own breaks kept). */
  lines(text: string, width = WIDTH): string[] {
    return this.doc.splitTextToSize(text, width) as string[];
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
  table(
    y: number,
    options: { head: string[]; body: RowInput[]; foot?: RowInput[]; fontSize: number; padding: number },
  ): number {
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
    });
    const last = (this.doc as unknown as { lastAutoTable?: { finalY?: number } }).lastAutoTable;
    return last?.finalY ?? y;
  }
}
