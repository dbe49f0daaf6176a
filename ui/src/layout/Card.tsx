import type { HTMLAttributes, ReactNode } from "react";
import { SERIF } from "../theme/fonts";

const ACCENTS: Record<string, string> = {
  seal: "var(--accent-seal)",
  ink: "var(--accent-ink)",
  gold: "var(--gold-subtle)",
};

const PADDING: Record<string, string> = { tight: "1rem", none: "0" };

export interface CardProps extends Omit<HTMLAttributes<HTMLDivElement>, "title"> {
  accent?: "none" | "seal" | "ink" | "gold";
  title?: ReactNode;
  action?: ReactNode;
  padding?: "normal" | "tight" | "none";
  children?: ReactNode;
  className?: string;
}

export function Card({
  accent = "none",
  title,
  action,
  padding = "normal",
  children,
  className = "",
  ...rest
}: CardProps) {
  const hasHead = Boolean(title) || Boolean(action);
  return (
    <div className={`lgv-card ${className}`.trim()} {...rest}>
      {hasHead ? (
        <>
          <div className="flex items-center justify-between" style={{ padding: "1.25rem 1.25rem 0.75rem" }}>
            <div
              style={{
                fontSize: "0.875rem",
                fontWeight: 600,
                textTransform: "uppercase",
                letterSpacing: "0.05em",
                fontFamily: SERIF,
                color: ACCENTS[accent] ?? "var(--text-primary)",
              }}
            >
              {title}
            </div>
            {action ? <div>{action}</div> : null}
          </div>
          <div style={{ padding: "0 1.25rem 1.25rem" }}>{children}</div>
        </>
      ) : (
        <div style={{ padding: PADDING[padding] ?? "1.25rem" }}>{children}</div>
      )}
    </div>
  );
}
