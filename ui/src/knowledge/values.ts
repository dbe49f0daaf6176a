// Loose readers for reference records: the service's fields may be absent, null, or of another shape.

export function asText(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "number") return String(value);
  return "";
}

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

/** Ingredient tags of a formula: "herb dosage" for an object, the text for a text; no list gives none. */
export function compositionTags(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return value
    .map((c: unknown) => {
      if (c !== null && typeof c === "object") {
        const { herb, dosage } = c as Record<string, unknown>;
        return `${asText(herb)} ${asText(dosage)}`.trim();
      }
      return asText(c);
    })
    .filter((s) => s !== "");
}
