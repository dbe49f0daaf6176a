// How a line of text is set: which face draws each character, Arabic joined into its contextual forms,
// the line put in visual order, and each run measured with the metrics of the face that draws it.
import bidiFactory from "bidi-js";
import { jsPDF } from "jspdf";
import { ARABIC, MISSING } from "./characters";
import type { PdfFace, PdfFonts, Style } from "./font";
import { HELVETICA } from "./helvetica";

export { MISSING };

/** A stretch of a line drawn in one face; `face` null is Helvetica. */
export interface Run {
  face: PdfFace | null;
  text: string;
  /** Width in ems. */
  width: number;
}

const bidi = bidiFactory();
const RIGHT_TO_LEFT = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufeff]/;
const SPACE = /\s/;

// jsPDF's Arabic parser: joins each letter into its initial, medial, final or isolated form and makes
// the lam-alef ligatures, in logical order.
const shapeArabic = (jsPDF.API as unknown as { processArabic(text: string): string }).processArabic;

export function shape(text: string): string {
  return ARABIC.test(text) ? shapeArabic(text) : text;
}

export class Setter {
  constructor(private readonly fonts: PdfFonts | null) {}

  /** The face for one character: Helvetica for its own set, else the first embedded face that has it. */
  private faceOf(c: number, style: Style): PdfFace | null | undefined {
    if (HELVETICA.normal.has(c) || !this.fonts) return null;
    const { sans, arabic, cjk } = this.fonts;
    if (ARABIC.test(String.fromCharCode(c))) return arabic?.[style].file.has(c) ? arabic[style] : undefined;
    if (sans?.[style].file.has(c)) return sans[style];
    if (cjk.file.has(c)) return cjk;
    return undefined;
  }

  private advance(face: PdfFace | null, c: number, style: Style): number {
    if (face) return face.file.advance(c);
    return HELVETICA[style].get(c) ?? 0.5;
  }

  /** The line as drawn, left to right, in runs of one face. */
  runs(line: string, style: Style): Run[] {
    const chars: string[] = [];
    const faces: (PdfFace | null)[] = [];
    for (const ch of shape(line)) {
      const c = ch.codePointAt(0) ?? 0;
      let face = c < 0x20 ? null : this.faceOf(c, style);
      let drawn = ch;
      if (face === undefined) {
        drawn = MISSING;
        face = this.faceOf(MISSING.charCodeAt(0), style) ?? null;
      }
      chars.push(drawn);
      faces.push(face);
    }
    this.wholeWords(chars, faces, style);
    const order = this.visualOrder(chars);
    const runs: Run[] = [];
    for (const i of order) {
      const face = faces[i] ?? null;
      const ch = chars[i] ?? "";
      const width = this.advance(face, ch.codePointAt(0) ?? 0, style);
      const last = runs[runs.length - 1];
      if (last && last.face === face) {
        last.text += ch;
        last.width += width;
      } else runs.push({ face, text: ch, width });
    }
    return runs;
  }

  // A word with a letter Helvetica lacks (Nguyễn) is set wholly in the Latin face, not in two faces.
  private wholeWords(chars: string[], faces: (PdfFace | null)[], style: Style): void {
    const sans = this.fonts?.sans?.[style];
    if (!sans) return;
    let start = 0;
    for (let i = 0; i <= chars.length; i++) {
      if (i < chars.length && !SPACE.test(chars[i] ?? " ")) continue;
      if (faces.slice(start, i).includes(sans)) {
        for (let j = start; j < i; j++) if (faces[j] === null) faces[j] = sans;
      }
      start = i + 1;
    }
  }

  // The Unicode bidirectional algorithm on a left-to-right line: the indices of its characters in the
  // order they are drawn, right-to-left stretches reversed. Mirrored brackets are turned in place.
  private visualOrder(chars: string[]): number[] {
    const order = chars.map((_, i) => i);
    const text = chars.join("");
    if (!RIGHT_TO_LEFT.test(text) || text.length !== chars.length) return order;
    const levels = bidi.getEmbeddingLevels(text, "ltr");
    for (const [start, end] of bidi.getReorderSegments(text, levels)) {
      const flipped = order.slice(start, end + 1).reverse();
      order.splice(start, flipped.length, ...flipped);
    }
    for (const [i, mirror] of bidi.getMirroredCharactersMap(text, levels)) chars[i] = mirror;
    return order;
  }

  /** The width of a line in ems. */
  width(line: string, style: Style): number {
    return this.runs(line, style).reduce((sum, r) => sum + r.width, 0);
  }

  /**
   * The text broken into lines no wider than `width` ems: between words, and between ideographs, which
   * take no spaces; a word wider than a line is broken between its characters. Its own breaks are kept.
   */
  wrap(text: string, width: number, style: Style): string[] {
    const out: string[] = [];
    for (const paragraph of text.split(/\r\n|\r|\n/)) {
      const tokens =
        paragraph.match(
          /\s+|[\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef]|[^\s\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef]+/gu,
        ) ?? [];
      let line = "";
      const push = () => {
        out.push(line.trimEnd());
        line = "";
      };
      for (const token of tokens) {
        if (SPACE.test(token)) {
          if (line !== "") line += token;
          continue;
        }
        if (this.width(line + token, style) <= width) {
          line += token;
          continue;
        }
        if (line.trim() !== "") push();
        else line = "";
        if (this.width(token, style) <= width) {
          line = token;
          continue;
        }
        for (const ch of token) {
          if (line !== "" && this.width(line + ch, style) > width) push();
          line += ch;
        }
      }
      out.push(line.trimEnd());
    }
    return out;
  }
}
