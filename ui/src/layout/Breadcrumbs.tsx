import { Fragment } from "react";
import { Link } from "react-router";
import type { BreadcrumbItem } from "./breadcrumb";
import { fixedText } from "../i18n";

export function Breadcrumbs({ items }: { items: BreadcrumbItem[] }) {
  return (
    <nav
      aria-label={fixedText("screen.breadcrumb")}
      className="flex items-center flex-wrap"
      style={{ gap: "0.5rem", fontSize: "0.875rem" }}
    >
      {items.map((item, i) => {
        const last = i === items.length - 1;
        return (
          <Fragment key={i}>
            {item.to && !last ? (
              <Link to={item.to} className="hover:underline lgv-faint">
                {item.label}
              </Link>
            ) : (
              <span style={{ color: last ? "var(--text-primary)" : "var(--text-secondary)" }}>
                {item.label}
              </span>
            )}
            {!last ? <span className="text-(--text-muted)">/</span> : null}
          </Fragment>
        );
      })}
    </nav>
  );
}
