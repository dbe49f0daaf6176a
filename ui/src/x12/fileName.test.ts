import { describe, expect, it } from "vitest";
import { claimFileName } from "./fileName";
import { formatCents, lineCents, totalCents } from "./money";

describe("claimFileName", () => {
  it.each([
    ["Mary Ann_O'Neil", "2024-03-05", "837P_Mary_Ann_O_Neil_20240305.x12"],
    ["王_小明", "2024-03-05", "837P______20240305.x12"],
    ["Li_Wei", "", "837P_Li_Wei_.x12"],
    ["../x\\y", "2024-01-02", "837P____x_y_20240102.x12"],
  ])("names %j on %j as %s", (name, date, expected) => {
    expect(claimFileName(name, date)).toBe(expected);
  });
});

describe("amounts in cents", () => {
  it.each([
    [1, 80, 8000, "80.00"],
    [3, 50, 15000, "150.00"],
    [1, 1.005, 101, "1.01"],
    [3, 0.1, 30, "0.30"],
    [2, 19.999, 4000, "40.00"],
    [1, 0, 0, "0.00"],
    [1, "12.5", 1250, "12.50"],
    [1, Number.NaN, 0, "0.00"],
  ])("%s × %s is %s cents, written %s", (units, fee, cents, text) => {
    expect(lineCents(units, fee)).toBe(cents);
    expect(formatCents(cents)).toBe(text);
  });

  it("totals the rounded lines", () => {
    expect(
      totalCents([
        { units: 1, fee: 0.005 },
        { units: 1, fee: 0.005 },
      ]),
    ).toBe(2);
    expect(formatCents(-150)).toBe("-1.50");
  });
});
