import type { CptCode } from "../types";
import { money } from "./formats";
import type { Pen } from "./pen";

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
    head: ["Code", "Description", "Units", "Fee", "Total"],
    body: codes.map((c) => [c.code, c.description, String(c.units), money(c.fee), money(c.units * c.fee)]),
    foot: [["", "", "", "Total:", money(total)]],
    fontSize,
    padding,
  });
}
