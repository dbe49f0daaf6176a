import type { ReactNode } from "react";
import { api } from "../api";
import { failureText } from "../lib/failureText";
import { useLoad } from "../lib/useLoad";
import { barPercent, pillSize, scaleOf } from "./chart";
import { readSummary, shown, type AnalyticsSummary } from "./summary";
import { TrendChart } from "./TrendChart";
import { fixedText } from "../i18n";

const SECONDARY = { color: "var(--text-secondary)" };
const PANEL = { background: "var(--bg-card)", border: "1px solid var(--border-soft)" };

function Panel({
  title,
  empty,
  children,
  testId,
}: {
  title: string;
  empty: boolean;
  children: ReactNode;
  testId: string;
}) {
  return (
    <div className="rounded-xl p-5 flex flex-col gap-3" style={PANEL} data-testid={testId}>
      <h2 className="text-lg m-0 lgv-heading">{title}</h2>
      {empty ? (
        <p className="text-sm m-0" style={SECONDARY}>
          {fixedText("analytics.noData")}
        </p>
      ) : (
        children
      )}
    </div>
  );
}

function Tile({ value, label, testId }: { value: unknown; label: string; testId: string }) {
  return (
    <div className="rounded-xl p-5 flex flex-col gap-1" style={PANEL} data-testid={testId}>
      <span className="text-3xl font-bold text-(--accent-ink)">{shown(value)}</span>
      <span className="text-sm" style={SECONDARY}>
        {label}
      </span>
    </div>
  );
}

function Summary({ s }: { s: AnalyticsSummary }) {
  const formulaMax = scaleOf(s.top_formulas.map((f) => f.count));
  const syndromeMax = scaleOf(s.top_syndromes.map((x) => x.count));
  return (
    <>
      <div className="grid grid-cols-3 gap-4">
        <Tile value={s.total_visits} label={fixedText("analytics.totalVisits")} testId="tile-total-visits" />
        <Tile
          value={s.this_month_visits}
          label={fixedText("analytics.monthVisits")}
          testId="tile-month-visits"
        />
        <Tile value={s.total_patients} label={fixedText("analytics.totalPatients")} testId="tile-patients" />
      </div>
      <div className="grid grid-cols-2 gap-4">
        <Panel
          title={fixedText("analytics.topFormulas")}
          empty={s.top_formulas.length === 0}
          testId="top-formulas"
        >
          {s.top_formulas.map((f) => (
            <div key={f.name} className="flex flex-col gap-1" data-testid="formula-bar">
              <div className="flex justify-between text-sm">
                <span>{f.name}</span>
                <span style={SECONDARY}>
                  {fixedText("analytics.formulaShare", { n: f.count, percent: shown(f.percentage) })}
                </span>
              </div>
              <div
                className="rounded-full overflow-hidden"
                style={{ height: "1.25rem", background: "var(--bg-base)" }}
              >
                <div
                  className="h-full rounded-full"
                  style={{
                    width: `${barPercent(f.count, formulaMax)}%`,
                    background: "var(--accent-ink)",
                    transition: "width 0.6s ease",
                  }}
                />
              </div>
            </div>
          ))}
        </Panel>
        <Panel
          title={fixedText("analytics.topPatterns")}
          empty={s.top_syndromes.length === 0}
          testId="top-syndromes"
        >
          <div
            className="flex flex-wrap justify-center items-center"
            style={{ minHeight: 120, gap: "0.75rem" }}
          >
            {s.top_syndromes.map((x) => (
              <span
                key={x.name}
                className="rounded-full px-3 py-1 font-medium"
                style={{
                  fontSize: `${pillSize(x.count, syndromeMax)}rem`,
                  color: "var(--accent-ink)",
                  background: "var(--bg-base)",
                  border: "1px solid var(--border-soft)",
                }}
                data-testid="syndrome-pill"
              >
                {x.name}
                <span className="text-xs" style={{ ...SECONDARY, marginLeft: "0.25rem" }}>
                  {x.count}
                </span>
              </span>
            ))}
          </div>
        </Panel>
      </div>
      <Panel
        title={fixedText("analytics.monthlyTrend")}
        empty={s.monthly_trend.length === 0}
        testId="monthly-trend"
      >
        <TrendChart trend={s.monthly_trend} />
      </Panel>
    </>
  );
}

/** The practice summary the service counted from this account's consultations. */
export function AnalyticsPage() {
  const state = useLoad(() => api.getAnalyticsSummary(), []);
  if (state.status === "loading")
    return (
      <p className="text-center p-10" style={SECONDARY} data-testid="analytics-page">
        {fixedText("analytics.loading")}
      </p>
    );
  if (state.status === "failed")
    return (
      <p className="text-center p-10 lgv-text text-(--accent-seal)" data-testid="analytics-page" role="alert">
        {failureText(state.error, fixedText("analytics.loadFailed"))}
      </p>
    );
  return (
    <div className="h-full overflow-y-auto">
      <div
        className="mx-auto p-6 flex flex-col gap-4"
        style={{ maxWidth: "64rem" }}
        data-testid="analytics-page"
      >
        <div>
          <h1 className="text-2xl m-0 lgv-heading">{fixedText("analytics.title")}</h1>
          <p className="text-sm m-0 mt-1" style={SECONDARY}>
            {fixedText("analytics.subtitle")}
          </p>
        </div>
        <Summary s={readSummary(state.data)} />
      </div>
    </div>
  );
}
