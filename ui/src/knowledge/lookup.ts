// How the detail dialog finds a record by the name a plan or list holds, and how names are displayed.
import type { KnowledgeEntry, KnowledgeKind } from "./types";

const PARENTHESISED = /[(（]([^)）]+)[)）]/;

/** "Huang Qi (黄芪)" is looked up as 黄芪; a name without such a part as itself. */
export function lookupName(name: string): string {
  const m = PARENTHESISED.exec(name);
  return m?.[1] ?? name;
}

/**
 * The entry the dialog shows from a search reply: for a formula the first whose Chinese name begins the
 * lookup name (a plan's formula name may add words after the base formula's), otherwise the first whose
 * Chinese name equals it; failing that, the reply's first entry.
 */
export function pickEntry<E extends KnowledgeEntry>(
  kind: KnowledgeKind,
  reply: readonly E[],
  lookup: string,
): E | null {
  const matches =
    kind === "formula"
      ? (e: E) => typeof e.name_cn === "string" && e.name_cn !== "" && lookup.startsWith(e.name_cn)
      : (e: E) => e.name_cn === lookup;
  return reply.find(matches) ?? reply[0] ?? null;
}

export interface DisplayNames {
  main: string;
  second: string;
}

/** Main and second name of a record: English first in the English interface when it has one. */
export function displayNames(
  locale: string,
  entry: { name_cn: string; name_en?: string | null },
): DisplayNames {
  if (locale === "en" && entry.name_en) return { main: entry.name_en, second: entry.name_cn };
  return { main: entry.name_cn, second: entry.name_en ?? "" };
}
