// The characters a document may print: every character of the texts of its input, and those each
// document prints beside them (labels, the pain-trend bars, the mark for a missing character).

/** The characters drawn in the Arabic face (Helvetica has none of them). */
export const ARABIC = /[\u0600-\u06ff\u0750-\u077f\u08a0-\u08ff\ufb50-\ufdff\ufe70-\ufeff]/;

/** What a document prints for a character none of its fonts can draw (an emoji, a rare ideograph). */
export const MISSING = "□";

export const ALWAYS: readonly number[] = Array.from({ length: 0x5f }, (_, i) => 0x20 + i).concat(
  Array.from(`█░${MISSING}`, (c) => c.charCodeAt(0)),
);

/** Every character of every text in the value; `also` adds the forms a text is drawn in. */
export function charactersOf(
  value: unknown,
  into: Set<number>,
  also?: (text: string) => string,
): Set<number> {
  if (typeof value === "string" || typeof value === "number") {
    const text = String(value);
    for (const ch of also ? text + also(text) : text) into.add(ch.codePointAt(0) ?? 0);
  } else if (Array.isArray(value)) {
    for (const v of value) charactersOf(v, into, also);
  } else if (value && typeof value === "object" && !(value instanceof Date)) {
    for (const v of Object.values(value)) charactersOf(v, into, also);
  }
  return into;
}
