// Loose readers for reference records: the service's fields may be absent, null, or of another shape.
import { asText, pickText } from "../lib/twins";

export { asText };

/** A list field's texts; a list field that holds a single text counts as that one text. */
export function asList(value: unknown): string[] {
  if (Array.isArray(value)) return value.map(asText).filter((s) => s !== "");
  const text = asText(value);
  return text !== "" ? [text] : [];
}

/** A list field shown on one line: a list joined by `separator`, a single text unchanged. */
export function joinList(value: unknown, separator: string): string {
  return Array.isArray(value) ? asList(value).join(separator) : asText(value);
}

/**
 * Ingredient tags of a formula: "herb dosage" for an object (the herb's English name in English when it
 * has one), the text for a text; no list gives none.
 */
export function compositionTags(value: unknown, locale: string): string[] {
  if (!Array.isArray(value)) return [];
  return value
    .map((c: unknown) => {
      if (c !== null && typeof c === "object") {
        const entry = c as Record<string, unknown>;
        return `${pickText(entry, "herb", locale)} ${pickText(entry, "dosage", locale)}`.trim();
      }
      return asText(c);
    })
    .filter((s) => s !== "");
}
