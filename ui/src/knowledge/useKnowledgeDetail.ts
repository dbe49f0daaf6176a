import { useEffect, useState } from "react";
import { api } from "../api";
import { failureText } from "../lib/failureText";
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
export function useKnowledgeDetail(kind: KnowledgeKind, name: string, locale: string, t: Translate): DetailState {
  const [state, setState] = useState<DetailState>({ entry: null, loading: true, message: null });

  useEffect(() => {
    let current = true;
    const lookup = lookupName(name);
    setState({ entry: null, loading: true, message: null });
    search(kind, lookup).then(
      (reply) => {
        if (!current) return;
        const list = Array.isArray(reply) ? (reply as KnowledgeEntry[]) : [];
        const entry = pickEntry(kind, list, lookup);
        setState(
          entry
            ? { entry, loading: false, message: null }
            : { entry: null, loading: false, message: t("detail.notFound", { name: lookup }) },
        );
      },
      (error: unknown) => {
        if (current) setState({ entry: null, loading: false, message: failureText(error, t("detail.loadError")) });
      },
    );
    return () => {
      current = false;
    };
    // `t` follows the locale, which is a dependency already.
  }, [kind, name, locale]);

  return state;
}
