// How a classical passage from the library is laid out in lists and in its dialog.

// Han characters, CJK punctuation and full-width forms: text written without spaces between words.
const CJK = /[\p{Script=Han}\u3000-\u303f\uff00-\uffef]/u;

function isCjk(ch: string | undefined): boolean {
  return ch !== undefined && CJK.test(ch);
}

/**
 * One line of text from a passage sent with line breaks: lines trimmed, blank lines dropped. Two lines
 * join directly only where both sides are CJK (a line break inside Chinese prose); anywhere else they
 * join with one space, so Latin words on either side of a break stay apart.
 */
export function normalisePassage(passage: string): string {
  const lines = passage
    .split(/\r?\n/)
    .map((l) => l.trim())
    .filter((l) => l !== "");
  let joined = "";
  for (const line of lines) {
    if (joined === "") joined = line;
    else joined += (isCjk([...joined].at(-1)) && isCjk([...line][0]) ? "" : " ") + line;
  }
  return joined.replace(/[ \t]+/g, " ").trim();
}

export const EXCERPT_LENGTH = 200;

/** The first 200 characters, followed by "..." when there were more. */
export function cutPassage(text: string, length = EXCERPT_LENGTH): string {
  const chars = [...text];
  return chars.length > length ? `${chars.slice(0, length).join("")}...` : text;
}

/** The relevance bar's fill (score × 100 percent) and its label (rounded to a whole percent). */
export function relevance(score: unknown): { width: string; label: string } {
  const value = typeof score === "number" && Number.isFinite(score) ? score : 0;
  const percent = Math.round(value * 1e6) / 1e4;
  return { width: `${Math.min(100, Math.max(0, percent))}%`, label: `${Math.round(value * 100)}%` };
}
