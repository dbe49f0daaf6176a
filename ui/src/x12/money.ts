// Claim amounts are kept in whole cents: a line's amount is rounded once, and the claim total is the sum
// of the rounded lines, so the total on CLM always equals the sum of the SV1 amounts.

/** units × fee in cents, rounded once to the nearest cent. */
export function lineCents(units: unknown, fee: unknown): number {
  const dollars = Number(units) * Number(fee);
  if (!Number.isFinite(dollars)) return 0;
  // toPrecision drops the binary noise of the product (1.005 × 100 is 100.49999…) before rounding.
  const cents = Number((dollars * 100).toPrecision(12));
  return Math.sign(cents) * Math.round(Math.abs(cents));
}

/** The sum of the line amounts, in cents. */
export function totalCents(lines: ReadonlyArray<{ units: unknown; fee: unknown }>): number {
  return lines.reduce((sum, line) => sum + lineCents(line.units, line.fee), 0);
}

/** Cents as an amount with exactly two decimals, a point and no grouping: 8000 → "80.00". */
export function formatCents(cents: number): string {
  const sign = cents < 0 ? "-" : "";
  const abs = Math.abs(Math.round(cents));
  return `${sign}${Math.floor(abs / 100)}.${String(abs % 100).padStart(2, "0")}`;
}
