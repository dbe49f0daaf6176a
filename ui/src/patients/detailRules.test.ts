import { describe, expect, it } from "vitest";
import { adherence, dayOfPlan, historySummary, planDialogSlot, planProgress, visitTime } from "./detailRules";

describe("plan progress: Day N of M", () => {
  it.each([
    ["2024-01-01", 1, 28, 0],
    ["2024-01-28", 28, 28, 27],
    ["2024-01-29", 28, 28, 28],
    ["2024-03-01", 28, 28, 28],
    ["2023-12-25", 1, 28, 0], // a plan that starts in the future
  ])("on %s: day %i of %i, bar at %i", (today, day, total, current) => {
    const p = planProgress("2024-01-01", "2024-01-29", today);
    expect(p).toEqual({ current, total });
    expect(dayOfPlan(p)).toBe(day);
  });
  it("an unreadable date gives an empty plan instead of NaN", () => {
    expect(planProgress("not a date", "2024-01-29", "2024-01-10")).toEqual({ current: 0, total: 0 });
  });
});

describe("adherence", () => {
  const s = (date: string, done: boolean) => ({
    scheduled_date: date,
    completed_at: done ? "2024-01-01T09:00:00+00:00" : null,
  });
  it.each([
    [
      "4 of 5 due done",
      [s("01-01", true), s("01-02", true), s("01-03", true), s("01-04", true), s("01-05", false)],
      { done: 4, due: 5, pct: 80 },
    ],
    [
      "2 of 3 due done",
      [s("01-01", true), s("01-02", true), s("01-03", false)],
      { done: 2, due: 3, pct: 67 },
    ],
    [
      "a session done ahead of its date is not due",
      [s("01-05", true), s("01-11", true)],
      { done: 1, due: 1, pct: 100 },
    ],
    ["a session dated today is due", [s("01-10", false)], { done: 0, due: 1, pct: 0 }],
    ["nothing due yet", [s("01-11", false)], { done: 0, due: 0, pct: 0 }],
    [
      "1 of 8 rounds half up",
      [s("01-01", true), ...Array.from({ length: 7 }, () => s("01-02", false))],
      { done: 1, due: 8, pct: 13 },
    ],
  ])("%s", (_, sessions, expected) => {
    const dated = sessions.map((x) => ({ ...x, scheduled_date: `2024-${x.scheduled_date}` }));
    expect(adherence(dated, "2024-01-10")).toEqual(expected);
  });
});

describe("visitTime", () => {
  it("takes the visit's own time, else the local time of its creation", () => {
    expect(visitTime({ time: "14:30", created_at: "2024-01-01T01:02:03+00:00" })).toBe("14:30");
    const created = new Date(2024, 0, 1, 7, 5);
    expect(visitTime({ time: null, created_at: created.toISOString() })).toBe("07:05");
    expect(visitTime({ time: "", created_at: "garbage" })).toBe("");
  });
});

describe("historySummary", () => {
  const visit = (patterns: object[], formulas: object[] = []) => ({
    diagnosis: JSON.stringify({ patterns, herbal_treatment: formulas }),
  });
  const A = { pattern_name_cn: "心脾两虚", pattern_name_en: "Heart-spleen deficiency" };
  const B = { pattern_name_cn: "肝郁", pattern_name_en: "Liver qi stagnation" };
  it("the first met wins among equal counts", () => {
    const h = historySummary([visit([B]), visit([A]), visit([A, B])], "en");
    expect(h).toMatchObject({ totalVisits: 3, topPattern: "Liver qi stagnation", topPatternCount: 2 });
  });
  it("a nameless top group shows no common pattern", () => {
    const h = historySummary([visit([{}]), visit([{}]), visit([A]), { diagnosis: "not json" }], "zh");
    expect(h).toMatchObject({ totalVisits: 4, topPattern: "", topPatternCount: 0 });
  });
  it("recent formulas: three distinct prescribed names newest first, never an alternative; Chinese takes the Chinese name only", () => {
    const f = (cn: string, en: string) => ({ formula_name_cn: cn, formula_name_en: en });
    const visits = [
      visit([], [f("归脾汤", "Gui Pi Tang"), f("", "English Only")]),
      visit([], [f("归脾汤", "Gui Pi Tang"), f("逍遥散", "Xiao Yao San")]),
      visit([], [f("酸枣仁汤", "")]),
      visit([], [f("四君子汤", "")]),
    ];
    expect(historySummary(visits, "en").recentFormulas).toEqual(["Gui Pi Tang", "酸枣仁汤", "四君子汤"]);
    expect(historySummary(visits, "zh").recentFormulas).toEqual(["归脾汤", "酸枣仁汤", "四君子汤"]);
    const alone = [visit([], [f("", "English Only"), f("独活寄生汤", "Du Huo Ji Sheng Tang")])];
    expect(historySummary(alone, "en").recentFormulas).toEqual(["English Only"]);
    expect(historySummary(alone, "zh").recentFormulas).toEqual([]);
  });
});

describe("planDialogSlot", () => {
  it("starts from the first open acupuncture session, else 09:00 for 60 minutes", () => {
    const sessions = [
      { kind: "herb_refill", completed_at: null, scheduled_time: null, duration_min: null },
      { kind: "acupuncture", completed_at: "x", scheduled_time: "08:00", duration_min: 30 },
      { kind: "acupuncture", completed_at: null, scheduled_time: "10:30", duration_min: 45 },
    ];
    expect(planDialogSlot(sessions)).toEqual({ time: "10:30", length: 45 });
    expect(planDialogSlot(sessions.slice(0, 2))).toEqual({ time: "09:00", length: 60 });
  });
});
