// The session schedule of a new plan, by the same rule as the host's generator: the preview must list
// exactly the sessions and refills that create_treatment_plan writes.
import { addDays, parseDateKey } from "../lib/dates";

/** Day offsets within a plan week for a number of acupuncture sessions per week. */
export function acupunctureDayOffsets(cadence: number): number[] {
  if (cadence === 1) return [0];
  if (cadence === 2 || cadence <= 0) return [0, 3];
  if (cadence === 3) return [0, 2, 4];
  return Array.from({ length: cadence }, (_, i) => i);
}

/** Whether the host counts a formula text as present (and so schedules herb refills). */
export function formulaTextPresent(text: string | null | undefined): boolean {
  if (text == null) return false;
  const trimmed = text.trim();
  return trimmed !== "" && trimmed !== "null";
}

export interface SchedulePreview {
  acupuncture: string[];
  refills: string[];
  endsOn: string;
}

export interface ScheduleInput {
  startedOn: string;
  weeks: number;
  acupunctureCadence: number;
  herbCadenceDays: number;
}

/**
 * The dates a plan will get. An unreadable start date gives empty lists and an empty end date: the host
 * refuses such a plan anyway, and the preview must not fail meanwhile.
 */
export function previewSchedule(input: ScheduleInput, hasFormula: boolean): SchedulePreview {
  if (!parseDateKey(input.startedOn)) return { acupuncture: [], refills: [], endsOn: "" };
  const weeks = Math.max(Math.trunc(input.weeks) || 0, 1);
  const planDays = 7 * weeks;
  const acupuncture: string[] = [];
  const offsets = acupunctureDayOffsets(Math.trunc(input.acupunctureCadence) || 0);
  for (let w = 0; w < weeks; w++) {
    for (const d of offsets) {
      const day = 7 * w + d;
      if (day < planDays) acupuncture.push(addDays(input.startedOn, day));
    }
  }
  const refills: string[] = [];
  if (hasFormula) {
    const step = Math.max(Math.trunc(input.herbCadenceDays) || 0, 1);
    for (let day = 0; day < planDays; day += step) refills.push(addDays(input.startedOn, day));
  }
  return { acupuncture, refills, endsOn: addDays(input.startedOn, planDays) };
}
