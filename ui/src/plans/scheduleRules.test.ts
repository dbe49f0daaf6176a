import { afterEach, describe, expect, it } from "vitest";
import {
  blockGeometry,
  blockLanes,
  conflictingIds,
  dayOrder,
  loadRange,
  scheduleFigures,
  sessionsOverlap,
  timeToMinutes,
  type TimedSession,
} from "./scheduleRules";

let n = 0;
function acu(time: string | null, duration: number | null, extra: Partial<TimedSession> = {}): TimedSession {
  n += 1;
  return {
    id: `s${n}`,
    kind: "acupuncture",
    scheduled_date: "2024-03-10",
    scheduled_time: time,
    duration_min: duration,
    ...extra,
  };
}

describe("timeToMinutes", () => {
  it.each([
    ["09:00", 540],
    ["07:30", 450],
    ["20:00", 1200],
    ["9", 540],
    ["00:05", 5],
  ])("%s is %i", (time, minutes) => expect(timeToMinutes(time)).toBe(minutes));
});

describe("sessionsOverlap", () => {
  const base = acu("09:00", 60);
  it.each([
    ["09:30 for 30 overlaps", acu("09:30", 30), true],
    ["10:00 for 60 only touches", acu("10:00", 60), false],
    ["08:30 without a length counts 60 and overlaps", acu("08:30", null), true],
    ["08:00 without a length ends at 09:00 and touches", acu("08:00", null), false],
    ["a herb refill never overlaps", acu("09:00", 60, { kind: "herb_refill" }), false],
    ["another date does not overlap", acu("09:00", 60, { scheduled_date: "2024-03-11" }), false],
    ["an untimed session does not overlap", acu(null, 60), false],
    ["an empty time does not overlap", acu("", 60), false],
    [
      "done or not makes no difference",
      acu("09:15", 15, { completed_at: "2024-03-10T10:00:00+00:00" }),
      true,
    ],
  ])("%s", (_, other, expected) => {
    expect(sessionsOverlap(base, other)).toBe(expected);
    expect(sessionsOverlap(other, base)).toBe(expected);
  });
  it("a session never overlaps itself", () => expect(sessionsOverlap(base, { ...base })).toBe(false));
  it("marks both sessions of every overlapping pair", () => {
    const a = acu("09:00", 60);
    const b = acu("09:30", 30);
    const c = acu("10:00", 60);
    expect([...conflictingIds([a, b, c])].sort()).toEqual([a.id, b.id].sort());
  });
});

describe("blockLanes", () => {
  // Each case: [time, length] per block → [lane, lanes] per block, in the given order.
  it.each<[string, [string | null, number | null][], [number, number][]]>([
    ["one block has the column", [["09:00", 60]], [[0, 1]]],
    [
      "two at the same time share it",
      [
        ["09:00", 60],
        ["09:00", 60],
      ],
      [
        [0, 2],
        [1, 2],
      ],
    ],
    [
      "touching ends do not share",
      [
        ["09:00", 60],
        ["10:00", 60],
      ],
      [
        [0, 1],
        [0, 1],
      ],
    ],
    [
      "a chain shares over its widest point, and a freed place is taken again",
      [
        ["09:00", 60],
        ["09:30", 60],
        ["10:00", 60],
      ],
      [
        [0, 2],
        [1, 2],
        [0, 2],
      ],
    ],
    [
      "three at once take three places",
      [
        ["09:00", 90],
        ["09:15", 30],
        ["09:30", 30],
      ],
      [
        [0, 3],
        [1, 3],
        [2, 3],
      ],
    ],
    [
      "a missing length counts as the default",
      [
        ["09:00", null],
        ["09:45", 15],
      ],
      [
        [0, 2],
        [1, 2],
      ],
    ],
    [
      "a later group starts afresh",
      [
        ["09:00", 60],
        ["09:30", 60],
        ["14:00", 60],
      ],
      [
        [0, 2],
        [1, 2],
        [0, 1],
      ],
    ],
  ])("%s", (_, blocks, expected) => {
    const sessions = blocks.map(([time, length]) => acu(time, length));
    const lanes = blockLanes(sessions);
    expect(sessions.map((s) => [lanes.get(s.id)?.lane, lanes.get(s.id)?.lanes])).toEqual(expected);
  });
  it("leaves untimed sessions and refills off the grid", () => {
    const lanes = blockLanes([acu(null, 60), acu("09:00", 60, { kind: "herb_refill" })]);
    expect(lanes.size).toBe(0);
  });
});

describe("blockGeometry", () => {
  it.each([
    ["08:00", 60, { top: 0, height: 46 }],
    ["09:00", 45, { top: 48, height: 34 }],
    ["07:30", 60, { top: -24, height: 46 }],
    ["19:30", 90, { top: 552, height: 70 }],
    ["09:00", null, { top: 48, height: 46 }],
  ])("%s for %s minutes", (time, length, box) => expect(blockGeometry(time, length)).toEqual(box));
  it.each([
    ["07:00", 60],
    ["20:00", 30],
    ["06:00", 30],
  ])("%s for %i minutes is not drawn", (time, length) => expect(blockGeometry(time, length)).toBeNull());
});

describe("dayOrder and the figures", () => {
  it("sorts by time as text, untimed last, equal times in the host's order", () => {
    const refill = acu(null, null, { kind: "herb_refill" });
    const late = acu("14:00", 60);
    const earlyA = acu("09:00", 60);
    const earlyB = acu("09:00", 30);
    const elsewhere = acu("08:00", 60, { scheduled_date: "2024-03-11" });
    expect(dayOrder([refill, late, earlyA, elsewhere, earlyB], "2024-03-10").map((s) => s.id)).toEqual([
      earlyA.id,
      earlyB.id,
      late.id,
      refill.id,
    ]);
  });
  it("counts upcoming, overdue and done against today", () => {
    const list = [
      acu("09:00", 60, { scheduled_date: "2024-03-09" }),
      acu("09:00", 60, { scheduled_date: "2024-03-10" }),
      acu("09:00", 60, { scheduled_date: "2024-03-11" }),
      acu("09:00", 60, { scheduled_date: "2024-03-08", completed_at: "x" }),
      acu("09:00", 60, { scheduled_date: "2024-03-12", completed_at: "x" }),
    ];
    expect(scheduleFigures(list, "2024-03-10")).toEqual({ upcoming: 2, overdue: 1, done: 2 });
  });
});

describe("loadRange", () => {
  const savedTz = process.env.TZ;
  afterEach(() => {
    if (savedTz === undefined) delete process.env.TZ;
    else process.env.TZ = savedTz;
  });
  it.each(["America/New_York", "Australia/Sydney", "Asia/Shanghai"])("in %s", (zone) => {
    process.env.TZ = zone;
    const lateEvening = new Date(2024, 2, 10, 23, 30);
    expect(loadRange("day", lateEvening)).toEqual({ start: "2024-02-09", end: "2024-04-09" });
    expect(loadRange("month", lateEvening)).toEqual({ start: "2024-03-01", end: "2024-03-31" });
    expect(loadRange("month", new Date(2024, 1, 29))).toEqual({ start: "2024-02-01", end: "2024-02-29" });
  });
});
