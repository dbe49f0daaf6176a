import { afterEach, describe, expect, it } from "vitest";
import {
  addDays,
  addLocalMonths,
  daysBetween,
  localDateKey,
  localDateOf,
  parseDateKey,
  toDateKey,
} from "./dates";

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

describe("toDateKey and month stepping in both hemispheres' daylight-saving changes", () => {
  const savedTz = process.env.TZ;
  afterEach(() => {
    if (savedTz === undefined) delete process.env.TZ;
    else process.env.TZ = savedTz;
  });

  // [zone, local moment (y, m0, d, h, min), expected key]
  const moments: [string, [number, number, number, number, number], string][] = [
    ["America/New_York", [2024, 2, 10, 0, 30], "2024-03-10"], // hour before the spring change
    ["America/New_York", [2024, 2, 10, 3, 30], "2024-03-10"], // after it
    ["America/New_York", [2024, 2, 10, 23, 30], "2024-03-10"], // late evening, already the next day in UTC
    ["America/New_York", [2024, 10, 3, 1, 30], "2024-11-03"], // the repeated hour of the autumn change
    ["America/New_York", [2024, 10, 3, 23, 59], "2024-11-03"],
    ["Australia/Sydney", [2024, 3, 7, 2, 30], "2024-04-07"], // the repeated hour of the April change
    ["Australia/Sydney", [2024, 9, 6, 0, 15], "2024-10-06"], // just after midnight: still the previous day in UTC
    ["Australia/Sydney", [2024, 9, 6, 3, 0], "2024-10-06"], // after the October change
  ];
  it.each(moments)("%s %j is %s", (zone, [y, m, d, h, min], key) => {
    process.env.TZ = zone;
    expect(toDateKey(new Date(y, m, d, h, min))).toBe(key);
  });

  const steps: [string, string, number, string][] = [
    ["America/New_York", "2024-03-31", -1, "2024-02-01"],
    ["America/New_York", "2024-03-10", 1, "2024-04-01"],
    ["America/New_York", "2024-11-03", -1, "2024-10-01"],
    ["America/New_York", "2024-12-31", 1, "2025-01-01"],
    ["Australia/Sydney", "2024-03-31", -1, "2024-02-01"],
    ["Australia/Sydney", "2024-04-07", -1, "2024-03-01"],
    ["Australia/Sydney", "2024-10-06", 1, "2024-11-01"],
    ["Australia/Sydney", "2024-01-15", -1, "2023-12-01"],
  ];
  it.each(steps)("%s: from %s by %i month lands on %s", (zone, from, n, key) => {
    process.env.TZ = zone;
    const start = localDateOf(from);
    expect(start).not.toBeNull();
    expect(toDateKey(addLocalMonths(start!, n))).toBe(key);
  });

  it("reads a date key as local midnight and refuses a text that is not a date", () => {
    process.env.TZ = "Australia/Sydney";
    const d = localDateOf("2024-10-06")!;
    expect([d.getFullYear(), d.getMonth(), d.getDate(), d.getHours()]).toEqual([2024, 9, 6, 0]);
    expect(localDateOf("2024-02-30")).toBeNull();
    expect(localDateOf("")).toBeNull();
    expect(localDateOf(null)).toBeNull();
  });
});
