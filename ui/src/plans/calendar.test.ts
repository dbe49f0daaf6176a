import { afterEach, describe, expect, it } from "vitest";
import { dotTooltip, groupByDate, monthGrid, monthTitle } from "./calendar";

describe("month titles", () => {
  it.each([
    ["zh", false, "2024年3月"],
    ["zh", true, "2024 年 3 月"],
    ["en", false, "March 2024"],
    ["en", true, "March 2024"],
  ] as const)("%s spaced=%s", (locale, spaced, title) =>
    expect(monthTitle(locale, 2024, 3, spaced)).toBe(title),
  );
});

describe("monthGrid", () => {
  const savedTz = process.env.TZ;
  afterEach(() => {
    if (savedTz === undefined) delete process.env.TZ;
    else process.env.TZ = savedTz;
  });
  it.each(["America/New_York", "Asia/Shanghai", "Australia/Sydney"])("starts on Sunday in %s", (zone) => {
    process.env.TZ = zone;
    // 1 March 2024 was a Friday; September 2024 began on a Sunday.
    expect(monthGrid(2024, 3).leading).toBe(5);
    expect(monthGrid(2024, 9).leading).toBe(0);
    expect(monthGrid(2024, 2).days).toHaveLength(29);
    expect(monthGrid(2024, 3).days[9]).toBe("2024-03-10");
  });
});

describe("calendar dots", () => {
  const s = {
    kind: "acupuncture",
    scheduled_date: "2024-03-10",
    scheduled_time: "09:00",
    duration_min: 60,
    completed_at: "t",
  };
  it.each([
    ["en", s, "2024-03-10 09:00 · Acu · 60min · done"],
    ["zh", s, "2024-03-10 09:00 · 针灸 · 60min · 已完成"],
    [
      "en",
      { ...s, kind: "herb_refill", scheduled_time: null, duration_min: null, completed_at: null },
      "2024-03-10 · Herb",
    ],
    [
      "zh",
      { ...s, kind: "herb_refill", scheduled_time: null, duration_min: null, completed_at: null },
      "2024-03-10 · 换方",
    ],
  ] as const)("%s tooltip", (locale, session, text) => expect(dotTooltip(locale, session)).toBe(text));

  it("groups by date text in the given order", () => {
    const list = [
      { id: "a", scheduled_date: "2024-03-10" },
      { id: "b", scheduled_date: "2024-03-11" },
      { id: "c", scheduled_date: "2024-03-10" },
    ];
    const byDate = groupByDate(list);
    expect(byDate.get("2024-03-10")?.map((x) => x.id)).toEqual(["a", "c"]);
    expect(byDate.get("2024-03-12")).toBeUndefined();
  });
});
