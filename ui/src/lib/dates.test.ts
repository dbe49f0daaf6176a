import { afterEach, describe, expect, it } from "vitest";
import { addDays, daysBetween, localDateKey, parseDateKey } from "./dates";

describe("addDays", () => {
  it.each([
    ["2024-01-01", 0, "2024-01-01"],
    ["2024-01-31", 1, "2024-02-01"],
    ["2024-02-28", 1, "2024-02-29"],
    ["2023-02-28", 1, "2023-03-01"],
    ["2024-12-31", 1, "2025-01-01"],
    ["2025-01-01", -1, "2024-12-31"],
    ["2024-03-09", 1, "2024-03-10"], // the night US clocks spring forward
    ["2024-10-26", 2, "2024-10-28"], // Europe falls back in between
    ["2024-01-01", 366, "2025-01-01"],
    ["1999-12-31", 60, "2000-02-29"],
    ["2100-02-28", 1, "2100-03-01"],
    ["0999-06-01", 1, "0999-06-02"],
  ])("%s + %i = %s", (start, n, end) => expect(addDays(start, n)).toBe(end));

  it("leaves a text that is not a date unchanged", () => {
    expect(addDays("", 3)).toBe("");
    expect(addDays("2024-13-01", 3)).toBe("2024-13-01");
  });
});

describe("parseDateKey", () => {
  it.each(["2024-02-30", "2023-02-29", "2024-00-10", "2024-1-1", "24-01-01", "2024-01-01x", " 2024-01-01"])(
    "refuses %j",
    (text) => expect(parseDateKey(text)).toBeNull(),
  );
  it("reads a leap day", () => expect(parseDateKey("2024-02-29")).toEqual({ year: 2024, month: 2, day: 29 }));
});

describe("daysBetween and localDateKey", () => {
  const savedTz = process.env.TZ;
  afterEach(() => {
    process.env.TZ = savedTz;
  });
  it("counts calendar days across a daylight-saving change", () => {
    expect(daysBetween("2024-03-09", "2024-03-11")).toBe(2);
    expect(daysBetween("2024-03-11", "2024-03-09")).toBe(-2);
    expect(daysBetween("x", "2024-03-09")).toBeNull();
  });
  it("takes the local calendar date, not the UTC one, late in the evening west of UTC", () => {
    process.env.TZ = "America/Los_Angeles";
    expect(localDateKey(new Date("2024-06-02T05:30:00Z"))).toBe("2024-06-01");
    process.env.TZ = "Asia/Shanghai";
    expect(localDateKey(new Date("2024-06-01T17:30:00Z"))).toBe("2024-06-02");
  });
});
