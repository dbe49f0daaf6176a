import { describe, expect, it } from "vitest";
import sharedCases from "../../../tests/fixtures/schedule-cases.json";
import { acupunctureDayOffsets, formulaTextPresent, previewSchedule } from "./schedule";

interface ScheduleCase {
  name: string;
  input: {
    started_on: string;
    weeks: number;
    acupuncture_cadence: number;
    herb_cadence_days: number;
    formula_json: string | null;
  };
  expected: { ends_on: string; acupuncture: string[]; herb_refills: string[] };
}

// The same table drives the host's generator tests, so the preview and the stored sessions agree.
const table = sharedCases as { cases: ScheduleCase[] };

describe("previewSchedule agrees with the host's generator", () => {
  it("has cases", () => expect(table.cases.length).toBeGreaterThan(10));
  it.each(table.cases.map((c) => [c.name, c] as const))("%s", (_name, c) => {
    const preview = previewSchedule(
      {
        startedOn: c.input.started_on,
        weeks: c.input.weeks,
        acupunctureCadence: c.input.acupuncture_cadence,
        herbCadenceDays: c.input.herb_cadence_days,
      },
      formulaTextPresent(c.input.formula_json),
    );
    expect(preview.endsOn).toBe(c.expected.ends_on);
    expect(preview.acupuncture).toEqual(c.expected.acupuncture);
    expect(preview.refills).toEqual(c.expected.herb_refills);
  });
});

describe("acupunctureDayOffsets", () => {
  it.each([
    [1, [0]],
    [2, [0, 3]],
    [3, [0, 2, 4]],
    [0, [0, 3]],
    [-2, [0, 3]],
    [4, [0, 1, 2, 3]],
    [5, [0, 1, 2, 3, 4]],
  ])("cadence %i", (cadence, offsets) => expect(acupunctureDayOffsets(cadence)).toEqual(offsets));
});

describe("previewSchedule edge cases", () => {
  it("an unreadable start date yields an empty preview instead of failing", () => {
    for (const startedOn of ["", "2024-02-30", "soon"]) {
      expect(
        previewSchedule({ startedOn, weeks: 4, acupunctureCadence: 2, herbCadenceDays: 7 }, true),
      ).toEqual({
        acupuncture: [],
        refills: [],
        endsOn: "",
      });
    }
  });
  it("without a formula no refill is computed", () => {
    const p = previewSchedule(
      { startedOn: "2024-01-01", weeks: 2, acupunctureCadence: 2, herbCadenceDays: 7 },
      false,
    );
    expect(p.refills).toEqual([]);
    expect(p.acupuncture).toHaveLength(4);
  });
});
