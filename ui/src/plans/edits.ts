// Edits of the plan documents by position. Each returns a new document; keys it does not touch, including
// keys this program does not know, are kept.
import type { PlanAcupoints, PlanFormula, PlanHerb, PlanPoint } from "./types";

export function newPoint(): PlanPoint {
  return { name: "", laterality: "bilateral", technique: "needle", retention_min: 20 };
}

export function newHerb(): PlanHerb {
  return { herb: "", dose: "" };
}

export function newFormula(): PlanFormula {
  return { herbs: [] };
}

function acupointsOrEmpty(doc: PlanAcupoints | null | undefined): PlanAcupoints {
  return doc ? { ...doc, points: Array.isArray(doc.points) ? doc.points : [] } : { points: [] };
}

function formulaOrEmpty(doc: PlanFormula | null | undefined): PlanFormula {
  return doc ? { ...doc, herbs: Array.isArray(doc.herbs) ? doc.herbs : [] } : newFormula();
}

export function addPoint(doc: PlanAcupoints | null | undefined): PlanAcupoints {
  const base = acupointsOrEmpty(doc);
  return { ...base, points: [...base.points, newPoint()] };
}

export function removePoint(doc: PlanAcupoints, index: number): PlanAcupoints {
  return { ...doc, points: doc.points.filter((_, i) => i !== index) };
}

/** Sets one key of a point; `undefined` removes the key (a cleared retention field). */
export function setPointField(doc: PlanAcupoints, index: number, key: string, value: unknown): PlanAcupoints {
  return {
    ...doc,
    points: doc.points.map((point, i) => {
      if (i !== index) return point;
      const next: Record<string, unknown> = { ...point };
      if (value === undefined) delete next[key];
      else next[key] = value;
      return next as PlanPoint;
    }),
  };
}

export function setProtocolNotes(doc: PlanAcupoints | null | undefined, notes: string): PlanAcupoints {
  return { ...acupointsOrEmpty(doc), protocol_notes: notes };
}

/** The retention field's text as the stored value: empty removes the key, a number is kept as a number. */
export function retentionFromInput(text: string): number | undefined {
  if (text.trim() === "") return undefined;
  const n = Number(text);
  return Number.isFinite(n) ? n : undefined;
}

export function setFormulaField(
  doc: PlanFormula | null | undefined,
  key: string,
  value: string,
): PlanFormula {
  return { ...formulaOrEmpty(doc), [key]: value };
}

export function addHerb(doc: PlanFormula | null | undefined): PlanFormula {
  const base = formulaOrEmpty(doc);
  return { ...base, herbs: [...base.herbs, newHerb()] };
}

export function removeHerb(doc: PlanFormula, index: number): PlanFormula {
  return { ...doc, herbs: doc.herbs.filter((_, i) => i !== index) };
}

export function setHerbField(doc: PlanFormula, index: number, key: string, value: string): PlanFormula {
  return { ...doc, herbs: doc.herbs.map((herb, i) => (i === index ? { ...herb, [key]: value } : herb)) };
}
