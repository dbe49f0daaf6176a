import { useState, type ReactNode } from "react";
import { useI18n } from "../i18n";
import { asText, byLocale, pickField, pickText } from "../lib/twins";
import { SERIF } from "../theme/fonts";
import { frameworkName } from "../records";
import type { Citation, PatternEntry, SafetyWarning } from "./types";

export function TitledCard({
  title,
  children,
  testId,
}: {
  title: string;
  children: ReactNode;
  testId?: string;
}) {
  return (
    <div className="lgv-card p-3 flex flex-col gap-2" data-testid={testId}>
      <h4 className="font-semibold" style={{ fontSize: "0.875rem", fontFamily: SERIF }}>
        {title}
      </h4>
      {children}
    </div>
  );
}

export function PatternsCard({ patterns }: { patterns: PatternEntry[] }) {
  const { t, locale } = useI18n();
  return (
    <TitledCard title={t("diagnosis.pattern")} testId="diagnosis-patterns">
      {patterns.map((p, i) => {
        const english = locale === "en" && !!p.pattern_name_en;
        const name = english ? (p.pattern_name_en ?? "") : p.pattern_name_cn;
        const other = english ? p.pattern_name_cn : (p.pattern_name_en ?? "");
        const percent = Math.round((Number(p.confidence) || 0) * 100);
        const high = (Number(p.confidence) || 0) > 0.7;
        return (
          <div
            key={i}
            className="flex flex-col gap-1 border-b pb-2 last:border-b-0 border-(--border-hairline)"
          >
            <div className="flex items-center gap-2 text-xs">
              <span
                className="rounded px-1.5 py-0.5"
                style={
                  i === 0
                    ? { background: "var(--accent-seal)", color: "var(--text-on-dark)" }
                    : { background: "var(--bg-sunk)", color: "var(--text-secondary)" }
                }
              >
                {i === 0 ? t("diagnosis.primaryPattern") : t("diagnosis.secondaryPattern")}
              </span>
              <span
                className="rounded-full px-2 py-0.5"
                style={
                  high
                    ? { background: "var(--status-success-bg)", color: "var(--status-success)" }
                    : { background: "var(--status-warn-bg)", color: "var(--status-warn)" }
                }
                data-testid="pattern-confidence"
              >
                {t("diagnosis.confidence")}: {percent}%
              </span>
            </div>
            <div className="font-semibold font-(family-name:--font-serif)">{name}</div>
            <div className="text-xs text-(--text-secondary)">
              {[other, frameworkName(locale, p.framework)].filter(Boolean).join(" · ")}
            </div>
            <p className="text-sm">{byLocale(locale, p.explanation, p.explanation_en)}</p>
          </div>
        );
      })}
    </TitledCard>
  );
}

export function SafetyBox({ warnings }: { warnings: SafetyWarning[] }) {
  const { t, locale } = useI18n();
  return (
    <div
      className="rounded p-3 flex flex-col gap-1 text-sm"
      style={{ background: "var(--status-danger-bg)", borderLeft: "3px solid var(--status-danger)" }}
      data-testid="diagnosis-safety"
    >
      <span className="font-semibold text-(--status-danger)">{t("diagnosis.safety")}</span>
      {warnings.map((w, i) => {
        const involved = pickField(w, "herbs_involved", locale);
        const herbs = Array.isArray(involved) ? involved.map(asText).filter((h) => h !== "") : [];
        return (
          <div key={i} className="flex items-start gap-2">
            <span
              className="rounded px-1.5 text-xs text-white shrink-0"
              style={{ background: w.severity === "high" ? "var(--status-danger)" : "var(--status-warn)" }}
              data-severity={w.severity}
            >
              {w.severity}
            </span>
            <span>
              {byLocale(locale, w.message, w.message_en)}
              {herbs.length > 0 && <span className="text-(--text-secondary)"> ({herbs.join(", ")})</span>}
            </span>
          </div>
        );
      })}
    </div>
  );
}

export function CitationsCard({ citations }: { citations: Citation[] }) {
  const { t, locale } = useI18n();
  const [all, setAll] = useState(false);
  const shown = all ? citations : citations.slice(0, 3);
  return (
    <TitledCard title={t("diagnosis.citations")} testId="diagnosis-citations">
      {shown.map((c, i) => {
        const section = pickText(c, "section_title", locale);
        return (
          <div key={i} className="text-sm">
            <div>
              《{pickText(c, "book_title", locale)}》{section ? ` · ${section}` : ""}
            </div>
            <div className="italic text-(--text-secondary)">"{pickText(c, "quote", locale)}"</div>
          </div>
        );
      })}
      {citations.length > 3 && (
        <button type="button" className="self-start underline text-xs" onClick={() => setAll((a) => !a)}>
          {all ? t("diagnosis.hide") : t("diagnosis.showMore", { n: citations.length - 3 })}
        </button>
      )}
    </TitledCard>
  );
}
