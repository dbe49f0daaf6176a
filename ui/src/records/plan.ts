// The two plan documents stored as JSON text in a treatment plan, and their one reader. Entries are open
// records: keys this program does not name are carried through edits unchanged.
import { isObject, readJson } from "../lib/json";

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

/** The plan's formula document, or null when absent; a missing herb list is empty. */
export function readPlanFormula(text: string | null | undefined): PlanFormula | null {
  const doc = readJson(text);
  if (!isObject(doc)) return null;
  const herbs = Array.isArray(doc.herbs) ? doc.herbs.filter(isObject) : [];
  return {
    ...doc,
    herbs: herbs.map((h) => ({ ...h, herb: typeof h.herb === "string" ? h.herb : "" })),
  } as PlanFormula;
}

/** The plan's acupoints document, or null when absent; a missing point list is empty. */
export function readPlanAcupoints(text: string | null | undefined): PlanAcupoints | null {
  const doc = readJson(text);
  if (!isObject(doc)) return null;
  const points = Array.isArray(doc.points) ? doc.points.filter(isObject) : [];
  return {
    ...doc,
    points: points.map((p) => ({ ...p, name: typeof p.name === "string" ? p.name : "" })),
  } as PlanAcupoints;
}
