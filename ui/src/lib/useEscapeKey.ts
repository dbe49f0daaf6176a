import { useEffect, useRef } from "react";

// Open dialogs, innermost last: Esc closes only the one on top (a detail dialog over a plan dialog).
const open: { current: () => void }[] = [];

function onKeyDown(event: KeyboardEvent) {
  if (event.key !== "Escape" || event.defaultPrevented) return;
  const top = open.at(-1);
  if (!top) return;
  event.preventDefault();
  top.current();
}

/** Esc calls `onEscape` while the calling dialog is the top one of those open. */
export function useEscapeKey(onEscape: () => void): void {
  const handler = useRef(onEscape);
  useEffect(() => {
    handler.current = onEscape;
  });
  useEffect(() => {
    const entry = { current: () => handler.current() };
    open.push(entry);
    if (open.length === 1) document.addEventListener("keydown", onKeyDown);
    return () => {
      const at = open.indexOf(entry);
      if (at >= 0) open.splice(at, 1);
      if (open.length === 0) document.removeEventListener("keydown", onKeyDown);
    };
  }, []);
}
