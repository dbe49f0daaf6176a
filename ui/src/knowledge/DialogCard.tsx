import { useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { useEscapeKey } from "../lib/useEscapeKey";

interface Props {
  title: ReactNode;
  onClose: () => void;
  children: ReactNode;
  testId: string;
  zIndex?: number;
  /**
   * While set, the card's top edge stays where it first stood for this value, so content of another
   * height (a different tab) grows or shrinks the card downwards instead of moving it under the pointer.
   */
  pinKey?: string | null;
}

const GAP = 16;

/** The library's dialog: a card with a fixed header and a scrolling body over a dimmed window. */
export function DialogCard({ title, onClose, children, testId, zIndex = 50, pinKey = null }: Props) {
  useEscapeKey(onClose);
  const card = useRef<HTMLDivElement>(null);
  const [top, setTop] = useState<number | null>(null);
  useLayoutEffect(() => setTop(null), [pinKey]);
  useLayoutEffect(() => {
    if (pinKey !== null && top === null && card.current) setTop(card.current.offsetTop);
  }, [pinKey, top]);
  const pinned = pinKey !== null && top !== null;

  return (
    <div
      className="fixed inset-0 flex justify-center"
      style={{ background: "rgba(42,31,23,0.6)", zIndex, padding: GAP, alignItems: pinned ? "flex-start" : "center" }}
      onClick={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
      data-testid={testId}
      role="dialog"
      aria-modal="true"
    >
      <div
        ref={card}
        className="lgv-card w-full flex flex-col"
        style={{
          maxWidth: "32rem",
          maxHeight: pinned ? `min(85vh, calc(100vh - ${top + GAP}px))` : "85vh",
          marginTop: pinned ? top - GAP : undefined,
        }}
        data-testid={`${testId}-card`}
      >
        <div className="flex items-start justify-between gap-2 p-4 border-b shrink-0" style={{ borderColor: "var(--border-hairline)" }}>
          <div className="min-w-0">{title}</div>
          <button type="button" aria-label="Close" className="px-1" onClick={onClose}>
            ✕
          </button>
        </div>
        <div className="overflow-y-auto p-4 flex flex-col gap-3">{children}</div>
      </div>
    </div>
  );
}
