import { useCallback, useEffect, useState, type DependencyList } from "react";

export type Loaded<T> =
  | { status: "loading"; data: undefined; error: undefined }
  | { status: "ready"; data: T; error: undefined }
  | { status: "failed"; data: undefined; error: unknown };

export type LoadState<T> = Loaded<T> & {
  /** Runs the load again (after a change the screen made itself). */
  reload: () => void;
};

const LOADING = { status: "loading", data: undefined, error: undefined } as const;

/**
 * Runs `load` when the screen mounts and whenever `deps` change. An answer that arrives after the screen
 * left, or after a newer load began, is dropped, so a slow reply never overwrites a newer one.
 */
export function useLoad<T>(load: () => Promise<T>, deps: DependencyList): LoadState<T> {
  const [state, setState] = useState<Loaded<T>>(LOADING);
  const [round, setRound] = useState(0);
  const reload = useCallback(() => setRound((n) => n + 1), []);

  useEffect(() => {
    let live = true;
    setState((prev) => (prev.status === "loading" ? prev : LOADING));
    load().then(
      (data) => {
        if (live) setState({ status: "ready", data, error: undefined });
      },
      (error: unknown) => {
        if (live) setState({ status: "failed", data: undefined, error });
      },
    );
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the caller names what the load depends on
  }, [...deps, round]);

  return { ...state, reload };
}
