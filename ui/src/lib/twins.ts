// Records from the service carry an English twin beside a Chinese text: `preparation` and
// `preparation_en`. The English interface shows the twin; where the twin is missing it shows the Chinese.

/** A record field read as text: a text as it is, a number in its text form, anything else as "". */
export function asText(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "number") return String(value);
  return "";
}

/** A twin worth showing: a non-empty text, a list with a non-empty text, an object with an entry. */
function filled(value: unknown): boolean {
  if (Array.isArray(value)) return value.some((v) => asText(v) !== "");
  if (value !== null && typeof value === "object") return Object.keys(value).length > 0;
  return asText(value) !== "";
}

/**
 * How a twin counts as given: "filled" when it holds something (an empty twin falls back to the Chinese),
 * "present" whenever it is there at all (an empty twin hides the field).
 */
export type TwinRule = "filled" | "present";

/** The value of `key` to show in `locale`: its `_en` twin in English when given, else the field itself. */
export function pickField(
  record: Readonly<Record<string, unknown>>,
  key: string,
  locale: string,
  rule: TwinRule = "filled",
): unknown {
  if (locale !== "en") return record[key];
  const twin = record[`${key}_en`];
  const given = rule === "present" ? twin !== undefined && twin !== null : filled(twin);
  return given ? twin : record[key];
}

/** `pickField` read as text. */
export function pickText(
  record: Readonly<Record<string, unknown>>,
  key: string,
  locale: string,
  rule: TwinRule = "filled",
): string {
  return asText(pickField(record, key, locale, rule));
}

/** The same rule for a pair held apart from any record: `en` in English when it is not empty, else `other`. */
export function byLocale(
  locale: string,
  other: string | null | undefined,
  en: string | null | undefined,
): string {
  return pickText({ v: other, v_en: en }, "v", locale);
}
