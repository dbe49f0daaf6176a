// The two plan documents stored as JSON text in a treatment plan, and the schedule value of a new plan.
// Entries are open records: keys this program does not name are carried through edits unchanged.

export interface PlanHerb {
  herb: string;
  dose?: string;
  role?: string;
  [key: string]: unknown;
}

export interface PlanFormula {
  name?: string;
  rationale?: string;
  modifications?: string;
  herbs: PlanHerb[];
  decoction?: string;
  [key: string]: unknown;
}

export type Laterality = "left" | "right" | "bilateral";
export type Technique = "needle" | "moxa" | "cupping" | "electro" | "pressure";

export interface PlanPoint {
  name: string;
  code?: string;
  laterality: Laterality;
  technique: Technique;
  retention_min?: number;
  action?: string;
  rationale?: string;
  [key: string]: unknown;
}

export interface PlanAcupoints {
  points: PlanPoint[];
  protocol_notes?: string;
  [key: string]: unknown;
}

export interface PlanScheduleValue {
  startedOn: string;
  weeks: number;
  acupunctureCadence: number;
  herbCadenceDays: number;
}

export type DetailKind = "acupoint" | "formula" | "herb";
