import { X12Parser, X12Segment } from "node-x12";
import type { X12Interchange } from "node-x12";

export interface ParsedClaim {
  interchange: X12Interchange;
  /** Every segment from ISA to IEA as [tag, ...element values]. */
  segments: string[][];
  /** The segments between ST and SE, both included. */
  transaction: string[][];
}

const values = (segment: X12Segment): string[] => [segment.tag, ...segment.elements.map((e) => e.value)];

/**
 * Parses a claim with node-x12 in strict mode, which throws on a wrong ISA length, a segment outside its
 * envelope, a wrong SE01 count or mismatching control numbers, and re-checks the ISA, GS and ST element
 * lengths against node-x12's own layouts. Exactly one group holding one transaction is expected.
 */
export function parseStrict(text: string): ParsedClaim {
  const parser = new X12Parser(true);
  const parsed = parser.parse(text);
  if (!("functionalGroups" in parsed) || "interchanges" in parsed) {
    throw new Error("expected exactly one interchange");
  }
  const interchange = parsed as X12Interchange;
  if (interchange.functionalGroups.length !== 1) throw new Error("expected one functional group");
  const group = interchange.functionalGroups[0]!;
  if (group.transactions.length !== 1) throw new Error("expected one transaction");
  const tx = group.transactions[0]!;

  for (const header of [interchange.header, group.header, tx.header]) {
    // setElements validates the element count and every element's length for these three headers.
    new X12Segment(header.tag).setElements(values(header).slice(1));
  }
  const transaction = [values(tx.header), ...tx.segments.map(values), values(tx.trailer)];
  return {
    interchange,
    transaction,
    segments: [
      values(interchange.header),
      values(group.header),
      ...transaction,
      values(group.trailer),
      values(interchange.trailer),
    ],
  };
}
