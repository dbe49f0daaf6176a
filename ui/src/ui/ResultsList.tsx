import type { ReactNode } from "react";
import { failureText } from "../lib/failureText";
import { Notice } from "./Notice";

export interface ResultsListProps<T> {
  list: readonly T[];
  loading: boolean;
  /** The last search's failure, if it failed; the list keeps what it held before. */
  failure: unknown;
  failureFallback: string;
  loadingText: string;
  emptyText: string;
  idOf: (item: T) => string;
  /** The entry unfolded, kept by the page so that it survives a switch to another view and back. */
  open: string | null;
  onOpen: (id: string | null) => void;
  /** One card; `open` unfolds it, and a toggle folds the card unfolded before. */
  children: (item: T, open: boolean, onToggle: () => void) => ReactNode;
}

/** A library search's results: its failure, the loading line, the empty line, or one card per entry. */
export function ResultsList<T>({
  list,
  loading,
  failure,
  failureFallback,
  loadingText,
  emptyText,
  idOf,
  open,
  onOpen,
  children,
}: ResultsListProps<T>) {
  return (
    <>
      {failure !== undefined && (
        <Notice tone="danger" className="lgv-text rounded-lg">
          {failureText(failure, failureFallback)}
        </Notice>
      )}
      {loading ? (
        <p className="lgv-faint">{loadingText}</p>
      ) : list.length === 0 ? (
        failure === undefined && <p className="lgv-faint">{emptyText}</p>
      ) : (
        <div className="flex flex-col gap-2">
          {list.map((item) => {
            const id = idOf(item);
            return children(item, open === id, () => onOpen(open === id ? null : id));
          })}
        </div>
      )}
    </>
  );
}
