import { useCallback, useEffect, useRef, useState } from "react";

// Until the list has been measured (and where nothing measures, as in tests) assume a tall window.
const FALLBACK_HEIGHT = 800;

/**
 * Which rows of a long fixed-height list to build: only those in view plus a margin. With two thousand
 * patients the sidebar otherwise builds every row before the first paint, which costs seconds in WebKit.
 */
export function useWindowedRows(count: number, rowHeight: number, overscan = 10) {
  const ref = useRef<HTMLDivElement | null>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [height, setHeight] = useState(0);

  const onScroll = useCallback(() => {
    if (ref.current) setScrollTop(ref.current.scrollTop);
  }, []);

  useEffect(() => {
    const el = ref.current;
    if (!el) return;
    const measure = () => setHeight(el.clientHeight);
    measure();
    if (typeof ResizeObserver === "undefined") {
      window.addEventListener("resize", measure);
      return () => window.removeEventListener("resize", measure);
    }
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  const view = height > 0 ? height : FALLBACK_HEIGHT;
  const top = Math.min(scrollTop, Math.max(0, count * rowHeight - view));
  const first = Math.max(0, Math.floor(top / rowHeight) - overscan);
  const last = Math.min(count, Math.ceil((top + view) / rowHeight) + overscan);
  return { ref, onScroll, first, last, totalHeight: count * rowHeight, offset: first * rowHeight };
}
