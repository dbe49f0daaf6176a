// Reading JSON that is stored as text or comes back from a command or the service: what cannot be read
// counts as absent, never as an error.

/** The value a JSON text holds; undefined when the text is missing, empty or unreadable. */
export function readJson(text: string | null | undefined): unknown {
  if (typeof text !== "string" || text === "") return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** A stored value as text: a text as it is, null or absent as "", anything else as String gives it. */
export function textOf(value: unknown): string {
  return typeof value === "string" ? value : value == null ? "" : String(value);
}

/** Whether the value is a JSON object (not null, not a list). */
export function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The entries of a list that are objects (lists included) with their members; [] when the value is no list. */
export function objectEntries(value: unknown): Record<string, unknown>[] {
  return Array.isArray(value)
    ? value.filter((e): e is Record<string, unknown> => e !== null && typeof e === "object")
    : [];
}
