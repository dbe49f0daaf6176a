// The billing codes a visit stores as JSON text (written by the consultation, read by the documents and
// claims) and the rules for numbers typed into a procedure row.

export interface Icd10Code {
  code: string;
  description: string;
  rationale?: string;
  [key: string]: unknown;
}

/** One procedure row; members read from the stored text beyond these four are kept. */
export interface CptCode {
  code: string;
  description: string;
  units: number;
  fee: number;
  [key: string]: unknown;
}

/** Units as typed: the integer part, or 1 when the text is empty, not a number or zero. */
export function unitsFromInput(text: string): number {
  const n = Math.trunc(Number(text));
  return text.trim() === "" || !Number.isFinite(n) || n === 0 ? 1 : n;
}

/** Fee as typed: the decimal number, or 0 when the text is empty or not a number. */
export function feeFromInput(text: string): number {
  const n = Number(text);
  return text.trim() === "" || !Number.isFinite(n) ? 0 : n;
}
