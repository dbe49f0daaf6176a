import { describe, expect, it } from "vitest";
import { axisLabels, barPercent, monthLabel, pillSize, scaleOf, trendPoints } from "./chart";

describe("trend chart", () => {
  it.each([
    [
      [0, 3, 7, 2],
      [7, 5, 4, 2, 0],
    ],
    [
      [10, 4],
      [10, 8, 5, 3, 0],
    ],
    [
      [0, 0, 0],
      [1, 1, 1, 0, 0],
    ],
    [[], [1, 1, 1, 0, 0]],
  ])("visits %j read %j on the axis", (visits, labels) =>
    expect(axisLabels(scaleOf(visits))).toEqual(labels),
  );

  it("draws a single month at x = 320", () => {
    expect(trendPoints([{ month: "2026-03", visits: 4 }])).toEqual([
      { x: 320, y: 20, visits: 4, label: "03" },
    ]);
  });

  it("spreads seven months from 60 to 580 and puts zero visits on the bottom line", () => {
    const points = trendPoints(
      Array.from({ length: 7 }, (_, i) => ({ month: `2026-0${i + 1}`, visits: i === 3 ? 6 : 0 })),
    );
    expect(points.map((p) => p.x)).toEqual([
      60,
      60 + 520 / 6,
      60 + 1040 / 6,
      320,
      60 + 2080 / 6,
      60 + 2600 / 6,
      580,
    ]);
    expect(points[1]!.x - points[0]!.x).toBeCloseTo(86.67, 2);
    expect(points.map((p) => p.y)).toEqual([180, 180, 180, 20, 180, 180, 180]);
  });

  it("reads the month digits of a year-month, anything else whole", () => {
    expect(monthLabel("2025-11")).toBe("11");
    expect(monthLabel("March")).toBe("March");
  });

  it("scales bars and pills by the largest count", () => {
    expect([barPercent(8, 8), barPercent(4, 8), barPercent(0, scaleOf([0, 0]))]).toEqual([100, 50, 0]);
    expect(pillSize(6, 6)).toBeCloseTo(1.6, 10);
    expect(pillSize(3, 6)).toBeCloseTo(1.2, 10);
  });
});
