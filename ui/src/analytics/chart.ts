// Geometry of the analytics page: the trend chart in its 600 × 200 box and the relative sizes of bars and pills.

export interface TrendEntry {
  month: string;
  visits: number;
}

export const GRID_Y = [20, 60, 100, 140, 180];
export const LABEL_Y = [25, 65, 105, 145, 185];
export const LEFT = 60;
export const RIGHT = 580;

/** The largest value, or 1 when that is smaller (so an all-zero series still has a scale). */
export function scaleOf(values: readonly number[]): number {
  return Math.max(1, ...values);
}

/** Axis labels from the top: M, ¾M, ½M, ¼M and 0, each rounded half up. */
export function axisLabels(max: number): number[] {
  return [1, 0.75, 0.5, 0.25, 0].map((f) => Math.floor(max * f + 0.5));
}

export interface TrendPoint {
  x: number;
  y: number;
  visits: number;
  label: string;
}

/** The month label under a point: "2026-03" reads "03"; text not in that form is shown whole. */
export function monthLabel(month: string): string {
  return /^\d{4}-\d{2}$/.test(month) ? month.slice(5) : month;
}

export function trendPoints(trend: readonly TrendEntry[]): TrendPoint[] {
  const max = scaleOf(trend.map((e) => e.visits));
  const n = trend.length;
  return trend.map((e, i) => ({
    x: n === 1 ? 320 : LEFT + ((RIGHT - LEFT) * i) / (n - 1),
    y: 180 - (160 * e.visits) / max,
    visits: e.visits,
    label: monthLabel(e.month),
  }));
}

/** A formula bar's fill in percent of its track. */
export function barPercent(count: number, max: number): number {
  return (count / max) * 100;
}

/** A syndrome pill's font size in rem: 0.8 to 1.6 for the largest count. */
export function pillSize(count: number, max: number): number {
  return 0.8 + (0.8 * count) / max;
}
