// The analytics reply read loosely: a list that is missing counts as empty, a count that is no number as 0.
import { objectEntries } from "../lib/json";
import type { TrendEntry } from "./chart";

export interface AnalyticsSummary {
  total_visits: unknown;
  this_month_visits: unknown;
  total_patients: unknown;
  top_formulas: { name: string; count: number; percentage: unknown }[];
  top_syndromes: { name: string; count: number }[];
  monthly_trend: TrendEntry[];
}

function num(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

function text(value: unknown): string {
  return typeof value === "string" ? value : typeof value === "number" ? String(value) : "";
}

export function readSummary(reply: unknown): AnalyticsSummary {
  const r = reply !== null && typeof reply === "object" ? (reply as Record<string, unknown>) : {};
  return {
    total_visits: r.total_visits,
    this_month_visits: r.this_month_visits,
    total_patients: r.total_patients,
    top_formulas: objectEntries(r.top_formulas).map((f) => ({
      name: text(f.name),
      count: num(f.count),
      percentage: f.percentage,
    })),
    top_syndromes: objectEntries(r.top_syndromes).map((s) => ({ name: text(s.name), count: num(s.count) })),
    monthly_trend: objectEntries(r.monthly_trend).map((m) => ({
      month: text(m.month),
      visits: num(m.visits),
    })),
  };
}

/** A number as the service sent it, without grouping or rounding. */
export function shown(value: unknown): string {
  return typeof value === "number" || typeof value === "string" ? String(value) : "";
}
