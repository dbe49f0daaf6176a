// The schedule value of a new plan; the plan documents themselves are stored records.

export type { Laterality, PlanAcupoints, PlanFormula, PlanHerb, PlanPoint, Technique } from "../records";

export interface PlanScheduleValue {
  startedOn: string;
  weeks: number;
  acupunctureCadence: number;
  herbCadenceDays: number;
}

export type DetailKind = "acupoint" | "formula" | "herb";
