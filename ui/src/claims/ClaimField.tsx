import type { ClaimIssue } from "../x12";

interface ClaimFieldProps {
  name: string;
  label: string;
  value: string;
  onChange: (value: string) => void;
  required?: boolean;
  /** The issue names that mark this field while one of them is listed. */
  issue?: string | readonly string[];
  issues: readonly ClaimIssue[];
  placeholder?: string;
  hint?: string;
  /** Short fields share a row and keep at least 120 px. */
  short?: boolean;
}

/** A labelled text input of the claim form; its border turns red while its issue is listed. */
export function ClaimField({
  name,
  label,
  value,
  onChange,
  required,
  issue,
  issues,
  placeholder,
  hint,
  short,
}: ClaimFieldProps) {
  const names: readonly string[] = issue === undefined ? [] : typeof issue === "string" ? [issue] : issue;
  const marked = issues.some((i) => names.includes(i.field));
  return (
    <label className={short ? "flex min-w-[120px] flex-1 flex-col gap-1" : "flex flex-col gap-1"}>
      <span className="lgv-label">
        {label}
        {required && <span className="text-(--status-danger)"> *</span>}
      </span>
      <input
        type="text"
        name={name}
        className="lgv-input"
        value={value}
        placeholder={placeholder}
        aria-invalid={marked || undefined}
        style={marked ? { borderColor: "var(--status-danger)" } : undefined}
        onChange={(e) => onChange(e.target.value)}
      />
      {hint && <span className="text-xs italic text-(--text-secondary)">{hint}</span>}
    </label>
  );
}
