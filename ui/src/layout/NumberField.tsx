import { useState, type InputHTMLAttributes } from "react";

export interface NumberFieldProps extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  "value" | "onChange" | "type"
> {
  /** The number the field stands for: what is shown once the field is left, and what is saved. */
  value: number;
  /** The field's rule: the number a typed text stands for (an empty text included). */
  read: (text: string) => number;
  /** Told of every edit: the number read and the text as typed. */
  onValue: (value: number, text: string) => void;
  /**
   * An emptied field stays empty once left, its placeholder showing the number it stands for. For lengths:
   * a default written back into the field would be typed after ("60" then "45" reads "6045").
   */
  emptyStays?: boolean;
}

/**
 * A typed number. While it is edited the field shows the text as typed, empty included, so backspacing
 * never puts the rule's number back under the cursor; the rule applies to the value read.
 */
export function NumberField({
  value,
  read,
  onValue,
  emptyStays = false,
  onFocus,
  onBlur,
  placeholder,
  ...rest
}: NumberFieldProps) {
  const [draft, setDraft] = useState<string | null>(null);
  const [blank, setBlank] = useState(false);
  // A number set from outside (a prefill, a reset) is shown, even where the field was left empty.
  const [seen, setSeen] = useState(value);
  if (seen !== value) {
    setSeen(value);
    if (draft === null) setBlank(false);
  }
  const shown = draft ?? (blank ? "" : String(value));
  return (
    <input
      {...rest}
      type="number"
      value={shown}
      placeholder={emptyStays ? (placeholder ?? String(read(""))) : placeholder}
      onFocus={(e) => {
        setDraft(shown);
        onFocus?.(e);
      }}
      onBlur={(e) => {
        setBlank(emptyStays && (draft ?? "").trim() === "");
        setDraft(null);
        onBlur?.(e);
      }}
      onChange={(e) => {
        setDraft(e.target.value);
        onValue(read(e.target.value), e.target.value);
      }}
    />
  );
}
