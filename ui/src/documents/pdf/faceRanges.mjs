// The characters the Latin and Arabic document fonts are cut to at build time (ui/scripts/pdf-font.mjs),
// and so the characters for which the page fetches them: [first, last] code points.
export const SANS_RANGES = [
  [0x20, 0x7e],
  [0xa0, 0x36f], // Latin-1, Latin Extended-A and -B, IPA, spacing and combining marks
  [0x370, 0x52f], // Greek, Cyrillic and its supplement
  [0x590, 0x5ff], // Hebrew
  [0x1e00, 0x1fff], // Latin Extended Additional (Vietnamese), Greek Extended
  [0x2000, 0x20cf], // punctuation, super- and subscripts, currency
  [0x2100, 0x214f],
  [0x25a0, 0x25ff], // geometric shapes: the mark for a missing character
  [0xfb1d, 0xfb4f], // Hebrew presentation forms
];

export const ARABIC_RANGES = [
  [0x20, 0x40],
  [0x600, 0x6ff],
  [0x750, 0x77f],
  [0x200c, 0x200f],
  [0xfb50, 0xfdff], // presentation forms A: Persian and Urdu letters, ligatures
  [0xfe70, 0xfeff], // presentation forms B: every contextual form, lam-alef
];

export function inRanges(ranges, codePoint) {
  return ranges.some(([first, last]) => codePoint >= first && codePoint <= last);
}
