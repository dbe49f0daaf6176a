import { api } from "../api";
import { failureText } from "../lib/failureText";
import { useLoad } from "../lib/useLoad";
import { lookupName, pickEntry } from "./lookup";
import type { KnowledgeEntry, KnowledgeKind } from "./types";

export interface DetailState {
  entry: KnowledgeEntry | null;
  loading: boolean;
  message: string | null;
}

type Translate = (key: string, values?: Record<string, string | number>) => string;

function search(kind: KnowledgeKind, q: string): Promise<unknown> {
  if (kind === "herb") return api.searchHerbs({ q });
  if (kind === "formula") return api.searchFormulas({ q });
  return api.searchAcupoints({ q });
}

/** Looks a record up by name; a reply for a target the dialog no longer shows is dropped. */
export function useKnowledgeDetail(
  kind: KnowledgeKind,
  name: string,
  locale: string,
  t: Translate,
): DetailState {
  const lookup = lookupName(name);
  const load = useLoad(async () => {
    const reply = await search(kind, lookup);
    return pickEntry(kind, Array.isArray(reply) ? (reply as KnowledgeEntry[]) : [], lookup) ?? null;
  }, [kind, lookup, locale]);

  if (load.status === "loading") return { entry: null, loading: true, message: null };
  if (load.status === "failed")
    return { entry: null, loading: false, message: failureText(load.error, t("detail.loadError")) };
  if (load.data === null)
    return { entry: null, loading: false, message: t("detail.notFound", { name: lookup }) };
  return { entry: load.data, loading: false, message: null };
}
