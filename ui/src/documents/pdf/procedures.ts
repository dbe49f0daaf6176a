import type { CptCode } from "../types";
import { money } from "./formats";
import type { Pen } from "./pen";
import { PRINTED } from "../printed";

/** The procedure table with its total row; returns the y where it ends. */
export function procedureTable(
  pen: Pen,
  y: number,
  codes: CptCode[],
  fontSize: number,
  padding: number,
): number {
  const total = codes.reduce((sum, c) => sum + c.units * c.fee, 0);
  return pen.table(y, {
    head: [...PRINTED.procedureColumns],
    body: codes.map((c) => [c.code, c.description, String(c.units), money(c.fee), money(c.units * c.fee)]),
    foot: [["", "", "", PRINTED.total, money(total)]],
    fontSize,
    padding,
  });
}
