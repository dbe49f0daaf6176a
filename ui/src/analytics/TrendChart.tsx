import { axisLabels, GRID_Y, LABEL_Y, LEFT, RIGHT, scaleOf, trendPoints, type TrendEntry } from "./chart";
import { fixedText } from "../i18n";

/**
 * Visits per month as a line over a dashed grid, drawn in a 600 × 200 box. The box keeps its proportions
 * inside the card (centred, scaled alike both ways), so dots stay round and numbers unstretched at any width.
 */
export function TrendChart({ trend }: { trend: TrendEntry[] }) {
  const labels = axisLabels(scaleOf(trend.map((e) => e.visits)));
  const points = trendPoints(trend);
  return (
    <svg
      viewBox="0 0 600 200"
      preserveAspectRatio="xMidYMid meet"
      style={{ width: "100%", height: "12rem" }}
      data-testid="trend-chart"
      role="img"
      aria-label={fixedText("analytics.monthlyTrend")}
    >
      {GRID_Y.map((y) => (
        <line
          key={y}
          x1={LEFT}
          x2={RIGHT}
          y1={y}
          y2={y}
          stroke="var(--border-soft)"
          strokeWidth={0.5}
          strokeDasharray="4 4"
        />
      ))}
      {labels.map((label, i) => (
        <text
          key={i}
          x={55}
          y={LABEL_Y[i]}
          textAnchor="end"
          fontSize={10}
          fill="var(--text-secondary)"
          data-testid="trend-axis"
        >
          {label}
        </text>
      ))}
      {points.length > 1 && (
        <polyline
          points={points.map((p) => `${p.x},${p.y}`).join(" ")}
          fill="none"
          stroke="var(--accent-ink)"
          strokeWidth={2.5}
          strokeLinejoin="round"
          data-testid="trend-line"
        />
      )}
      {points.map((p, i) => (
        <g key={i} data-testid="trend-point">
          <circle cx={p.x} cy={p.y} r={4} fill="var(--accent-ink)" />
          <text x={p.x} y={p.y - 8} textAnchor="middle" fontSize={9} fill="var(--accent-ink)">
            {p.visits}
          </text>
          <text x={p.x} y={198} textAnchor="middle" fontSize={10} fill="var(--text-secondary)">
            {p.label}
          </text>
        </g>
      ))}
    </svg>
  );
}
