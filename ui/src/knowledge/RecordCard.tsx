import type { ReactNode } from "react";

const CARD = {
  background: "var(--bg-card)",
  border: "1px solid var(--border-soft)",
};

/** A record of a list page: a click (or Enter/Space) unfolds it, another click folds it again. */
export function RecordCard({
  open,
  onToggle,
  head,
  folded,
  unfolded,
  testId,
}: {
  open: boolean;
  onToggle: () => void;
  head: ReactNode;
  folded?: ReactNode;
  unfolded?: ReactNode;
  testId: string;
}) {
  return (
    <div
      role="button"
      tabIndex={0}
      aria-expanded={open}
      className="rounded-xl p-4 flex flex-col gap-1.5 cursor-pointer hover:shadow-md transition-shadow text-sm"
      style={CARD}
      onClick={onToggle}
      onKeyDown={(e) => {
        if (e.target !== e.currentTarget || (e.key !== "Enter" && e.key !== " ")) return;
        e.preventDefault();
        onToggle();
      }}
      data-testid={testId}
    >
      {head}
      {folded}
      {open && unfolded}
    </div>
  );
}

/** A labelled line, left out when its value is empty: the label in bold, then the value. */
export function FieldLine({ label, value, testId }: { label: string; value: string; testId?: string }) {
  if (value === "") return null;
  return (
    <p className="lgv-text" data-testid={testId}>
      <b>{label}</b>
      {value}
    </p>
  );
}

export function CautionLine({ label, value }: { label: string; value: string }) {
  if (value === "") return null;
  return (
    <p className="lgv-text rounded-lg px-3 py-2" style={{ background: "#fef2f2" }}>
      <b className="text-(--status-danger)">{label}</b>
      {value}
    </p>
  );
}

export function SourceLine({ source }: { source: string }) {
  if (source === "") return null;
  // Chinese titles take book brackets, once; an English title stands as it is.
  const title = /^《.*》$/u.test(source) || !/\p{Script=Han}/u.test(source) ? source : `《${source}》`;
  return <p className="text-xs text-(--text-secondary)">{title}</p>;
}

export function MeridianPill({ text }: { text: string }) {
  if (text === "") return null;
  return (
    <span
      className="text-xs rounded-full px-2 py-0.5 shrink-0"
      style={{ color: "var(--accent-ink)", background: "#e8f0e0" }}
    >
      {text}
    </span>
  );
}
