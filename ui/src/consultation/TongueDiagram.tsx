import { useState } from "react";
import type { ZoneKey, ZoneMarks } from "./types";
import { lookup, useI18n } from "../i18n";

interface Zone {
  key: ZoneKey;
  cx: number;
  cy: number;
  rx: number;
  ry: number;
  name: string;
  organ: string;
}

const ZONES: Zone[] = [
  { key: "tip", cx: 100, cy: 55, rx: 30, ry: 22, name: "舌尖", organ: "screen.organTip" },
  { key: "center", cx: 100, cy: 130, rx: 35, ry: 30, name: "舌中", organ: "screen.organCenter" },
  { key: "root", cx: 100, cy: 220, rx: 35, ry: 28, name: "舌根", organ: "screen.organRoot" },
  { key: "sides", cx: 45, cy: 140, rx: 18, ry: 50, name: "舌边", organ: "screen.organSides" },
  { key: "sides", cx: 155, cy: 140, rx: 18, ry: 50, name: "舌边", organ: "screen.organSides" },
];

interface Props {
  swatch: string;
  zones: ZoneMarks;
  locale: string;
  onToggle: (zone: ZoneKey) => void;
}

/** The tongue drawing with its zones, each a toggle by pointer or by keyboard (Tab, then Enter or Space). */
export function TongueDiagram({ swatch, zones, locale, onToggle }: Props) {
  const { t } = useI18n();
  const [hover, setHover] = useState<number | null>(null);
  return (
    <svg
      viewBox="0 0 200 280"
      width={192}
      height={256}
      data-testid="tongue-diagram"
      role="group"
      aria-label={t("screen.tongue")}
    >
      <ellipse cx={100} cy={150} rx={70} ry={120} fill={swatch} stroke="#c88" strokeWidth={1.5} />
      {ZONES.map((z, i) => {
        const marked = zones[z.key] === "abnormal";
        const fill = marked ? "rgba(168,55,40,0.35)" : hover === i ? "rgba(168,55,40,0.18)" : "transparent";
        const small = z.key === "sides";
        const organ = lookup(locale === "en" ? "en" : "zh", z.organ);
        // The two sides are one finding: the left one takes the keyboard, the right one the pointer only.
        const twin = ZONES.findIndex((o) => o.key === z.key) !== i;
        return (
          <g
            key={`${z.key}-${i}`}
            onClick={() => onToggle(z.key)}
            onMouseEnter={() => setHover(i)}
            onMouseLeave={() => setHover(null)}
            onFocus={() => setHover(i)}
            onBlur={() => setHover(null)}
            onKeyDown={(e) => {
              if (e.key !== "Enter" && e.key !== " ") return;
              e.preventDefault();
              onToggle(z.key);
            }}
            role="button"
            tabIndex={twin ? -1 : 0}
            aria-hidden={twin ? true : undefined}
            aria-pressed={marked}
            aria-label={`${z.name} ${organ}`}
            style={{ cursor: "pointer", outline: "none" }}
            data-testid={`tongue-zone-${z.key}`}
            data-marked={marked ? "true" : "false"}
          >
            <ellipse
              cx={z.cx}
              cy={z.cy}
              rx={z.rx}
              ry={z.ry}
              fill={fill}
              stroke={marked || hover === i ? "var(--accent-seal)" : "rgba(0,0,0,0.15)"}
              strokeWidth={1.2}
              strokeDasharray="4,3"
            />
            <text
              x={z.cx}
              y={z.cy + 3}
              textAnchor="middle"
              fontSize={small ? 9 : 11}
              fill="#555"
              pointerEvents="none"
            >
              {z.name}
            </text>
            <text x={z.cx} y={z.cy + 15} textAnchor="middle" fontSize={8} fill="#888" pointerEvents="none">
              {organ}
            </text>
          </g>
        );
      })}
    </svg>
  );
}
