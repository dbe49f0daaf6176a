import { useCallback, useEffect, useState } from "react";

// Until the list has been measured (and where nothing measures, as in tests) assume a tall window.
const FALLBACK_HEIGHT = 800;

function scrollingAncestor(el: HTMLElement): HTMLElement | null {
  for (let node = el.parentElement; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if (overflow === "auto" || overflow === "scroll") return node;
  }
  return null;
}

/**
 * Which rows of a long fixed-height list to build: only those in view plus a margin. With thousands of
 * patients a list otherwise builds every row before the first paint, which costs seconds in WebKit.
 *
 * `scroller` "self": `ref` goes on the element that scrolls, and `onScroll` on it too. "ancestor": `ref`
 * goes on the list itself (the element `totalHeight` high), which scrolls with the nearest scrolling
 * element around it (the layout's main area); `onScroll` is then not needed.
 */
export function useWindowedRows(
  count: number,
  rowHeight: number,
  overscan = 10,
  scroller: "self" | "ancestor" = "self",
) {
  // A callback ref, so that a list shown only after loading (or after expanding) is measured too.
  const [el, ref] = useState<HTMLDivElement | null>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [height, setHeight] = useState(0);

  const onScroll = useCallback(() => {
    if (el && scroller === "self") setScrollTop(el.scrollTop);
  }, [el, scroller]);

  useEffect(() => {
    if (!el) return;
    // Around the list, the nearest scrolling element, else the window.
    const outer = scroller === "self" ? el : scrollingAncestor(el);
    const target: HTMLElement | Window = outer ?? window;
    const measure = () => {
      setHeight(outer ? outer.clientHeight : window.innerHeight);
      if (scroller === "ancestor") {
        // How far the list's top has scrolled past the top of the visible area.
        const viewTop = outer ? outer.getBoundingClientRect().top : 0;
        setScrollTop(Math.max(0, viewTop - el.getBoundingClientRect().top));
      }
    };
    measure();
    if (scroller === "ancestor") target.addEventListener("scroll", measure, { passive: true });
    window.addEventListener("resize", measure);
    const observer = typeof ResizeObserver === "undefined" || !outer ? null : new ResizeObserver(measure);
    observer?.observe(outer!);
    return () => {
      if (scroller === "ancestor") target.removeEventListener("scroll", measure);
      window.removeEventListener("resize", measure);
      observer?.disconnect();
    };
  }, [el, scroller]);

  const view = height > 0 ? height : FALLBACK_HEIGHT;
  const top = Math.min(scrollTop, Math.max(0, count * rowHeight - view));
  const first = Math.max(0, Math.floor(top / rowHeight) - overscan);
  const last = Math.min(count, Math.ceil((top + view) / rowHeight) + overscan);
  return { ref, onScroll, first, last, totalHeight: count * rowHeight, offset: first * rowHeight };
}
