import type { FormEvent, ReactNode } from "react";

/** A list page's heading, with room at the right for view buttons. */
export function PageHeading({ title, sub, action }: { title: string; sub?: string; action?: ReactNode }) {
  return (
    <div className="flex items-end justify-between gap-4">
      <div>
        <h1 className="text-2xl m-0 lgv-heading">{title}</h1>
        {sub && <p className="text-sm m-0 mt-1 text-(--text-secondary)">{sub}</p>}
      </div>
      {action}
    </div>
  );
}

/** The search row of a list page: the box (named by its placeholder), extra controls, the button. */
export function SearchForm({
  value,
  onChange,
  onSubmit,
  placeholder,
  button,
  name,
  children,
  disabled = false,
}: {
  value: string;
  onChange: (text: string) => void;
  onSubmit: (e: FormEvent) => void;
  placeholder: string;
  button: string;
  name: string;
  children?: ReactNode;
  disabled?: boolean;
}) {
  return (
    <form className="flex gap-2" onSubmit={onSubmit} role="search">
      <input
        className="lgv-input flex-1"
        placeholder={placeholder}
        aria-label={placeholder}
        value={value}
        onChange={(e) => onChange(e.target.value)}
        name={name}
      />
      {children}
      <button
        type="submit"
        className="lgv-btn shrink-0"
        style={{ background: "var(--accent-ink)", color: "#fff", opacity: disabled ? 0.4 : undefined }}
        disabled={disabled}
      >
        {button}
      </button>
    </form>
  );
}
