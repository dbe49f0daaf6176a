import type { HTMLAttributes, Ref } from "react";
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

/** A tinted box for a failure, a warning or a success; callers size it with utility classes. */
export function Notice({ tone, quiet = false, toast = false, className, style, ref, ...rest }: NoticeProps) {
  const classes = ["lgv-notice", `lgv-notice-${tone}`, toast ? "lgv-toast" : "", className ?? ""].filter(Boolean);
  return (
    <div
      role={quiet ? undefined : ROLES[tone]}
      ref={ref}
      className={classes.join(" ")}
      style={toast ? { zIndex: LAYER.toast, ...style } : style}
      {...rest}
    />
  );
}
