import type { CSSProperties, HTMLAttributes, Ref } from "react";
import { LAYER } from "./layers";

export type Tone = "danger" | "warn" | "success";

export interface NoticeProps extends HTMLAttributes<HTMLDivElement> {
  tone: Tone;
  /** No live role: a standing note rather than news of what just happened. */
  quiet?: boolean;
  /** Floats at the top right of the window, over the page, in the solid success colour for a success. */
  toast?: boolean;
  ref?: Ref<HTMLDivElement>;
}

// A failure interrupts the reader; a success or a warning is announced when the reader is free.
const ROLES: Record<Tone, "alert" | "status"> = { danger: "alert", warn: "status", success: "status" };

// The colours ride on the element itself, so a reader of the page (or a test) sees the tone it was given.
const TINTS: Record<Tone, CSSProperties> = {
  danger: { background: "var(--status-danger-bg)", color: "var(--status-danger)" },
  warn: { background: "var(--status-warn-bg)", color: "var(--status-warn)" },
  success: { background: "var(--status-success-bg)", color: "var(--status-success)" },
};

// A toast floats over the page: a success on the solid success colour, a failure tinted and framed.
const TOASTS: Record<Tone, CSSProperties> = {
  danger: { ...TINTS.danger, border: "1px solid var(--status-danger)" },
  warn: { ...TINTS.warn, border: "1px solid var(--status-warn)" },
  success: { background: "var(--status-success)", color: "#fff" },
};

/** A tinted box for a failure, a warning or a success; callers size it with utility classes. */
export function Notice({ tone, quiet = false, toast = false, className, style, ref, ...rest }: NoticeProps) {
  const classes = ["lgv-notice", toast ? "lgv-toast" : "", className ?? ""].filter(Boolean);
  return (
    <div
      role={quiet ? undefined : ROLES[tone]}
      ref={ref}
      className={classes.join(" ")}
      style={toast ? { zIndex: LAYER.toast, ...TOASTS[tone], ...style } : { ...TINTS[tone], ...style }}
      {...rest}
    />
  );
}
