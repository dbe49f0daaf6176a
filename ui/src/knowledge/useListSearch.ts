import { useEffect, useState } from "react";
import { useLoad } from "../lib/useLoad";

function records<T>(reply: unknown): T[] {
  return Array.isArray(reply) ? reply.filter((r): r is T => r !== null && typeof r === "object") : [];
}

export interface ListSearch<T, Q> {
  /** The last list the service answered; a failed search leaves it as it was. */
  list: T[];
  loading: boolean;
  /** The failure of the last search, or undefined. */
  failure: unknown;
  search: (query: Q) => void;
}

/**
 * A list page's search: runs `first` at display and each submitted query after it, the whole reply
 * becoming the list. A failure keeps the list and is handed back, so the page can say so instead of
 * showing an empty list that reads as "nothing found".
 */
export function useListSearch<T, Q>(run: (query: Q) => Promise<unknown>, first: Q): ListSearch<T, Q> {
  const [submitted, setSubmitted] = useState({ query: first, round: 0 });
  const state = useLoad(() => run(submitted.query).then((reply) => records<T>(reply)), [submitted]);
  const [kept, setKept] = useState<T[]>([]);
  useEffect(() => {
    if (state.status === "ready") setKept(state.data);
  }, [state.status, state.data]);
  return {
    list: state.status === "ready" ? state.data : kept,
    loading: state.status === "loading",
    failure: state.status === "failed" ? (state.error ?? "") : undefined,
    search: (query) => setSubmitted((s) => ({ query, round: s.round + 1 })),
  };
}
