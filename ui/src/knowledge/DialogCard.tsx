import { useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { CloseButton, Dialog, type Layer } from "../ui";

interface Props {
  title: ReactNode;
  onClose: () => void;
  children: ReactNode;
  testId: string;
  layer?: Layer;
  /**
   * While set, the card's top edge stays where it first stood for this value, so content of another
   * height (a different tab) grows or shrinks the card downwards instead of moving it under the pointer.
   */
  pinKey?: string | null;
}

const GAP = 16;

/** The library's dialog: a card with a fixed header and a scrolling body over a dimmed window. */
export function DialogCard({ title, onClose, children, testId, layer = "dialog", pinKey = null }: Props) {
  const card = useRef<HTMLDivElement>(null);
  const [top, setTop] = useState<number | null>(null);
  useLayoutEffect(() => setTop(null), [pinKey]);
  useLayoutEffect(() => {
    if (pinKey !== null && top === null && card.current) setTop(card.current.offsetTop);
  }, [pinKey, top]);
  const pinned = pinKey !== null && top !== null;

  return (
    <Dialog
      onClose={onClose}
      layer={layer}
      align={pinned ? "start" : "center"}
      testId={testId}
      cardTestId={`${testId}-card`}
      cardRef={card}
      className="flex flex-col"
      style={{
        maxWidth: "32rem",
        maxHeight: pinned ? `min(85vh, calc(100vh - ${top + GAP}px))` : "85vh",
        marginTop: pinned ? top - GAP : undefined,
      }}
    >
      <div className="flex items-start justify-between gap-2 p-4 border-b shrink-0 border-(--border-hairline)">
        <div className="min-w-0">{title}</div>
        <CloseButton className="px-1" onClick={onClose} />
      </div>
      <div className="overflow-y-auto p-4 flex flex-col gap-3">{children}</div>
    </Dialog>
  );
}
