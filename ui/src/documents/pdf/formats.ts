import { fileStoreName } from "../../lib/fileStoreName";
import { PRINTED } from "../printed";

/** Text that is present: not null, not undefined, not empty. */
export function present(value: unknown): value is string | number {
  return value !== null && value !== undefined && value !== "";
}

/** "$" and the amount with two decimals, no thousands separator ($1250.50). */
export function money(amount: number): string {
  return `$${amount.toFixed(2)}`;
}

/** start + " – " + end, or the empty text unless both are there. */
export function timeRange(start: string | null | undefined, end: string | null | undefined): string {
  return present(start) && present(end) ? `${start} – ${end}` : "";
}

export function diagnosisLine(index: number, code: { code: string; description: string }): string {
  return `${index + 1}. ${code.code} — ${code.description}`;
}

export function providerLine(
  clinic: { provider_name?: string | null; provider_credentials?: string | null } | null,
): string {
  const name = present(clinic?.provider_name) ? String(clinic?.provider_name) : PRINTED.provider;
  return present(clinic?.provider_credentials) ? `${name}, ${clinic?.provider_credentials}` : name;
}

/**
 * prefix + "_" + the name with each run of white space made one "_" + "_" + the date + ".pdf", with the
 * characters the file store refuses made "_". `tag` (a visit's short id) tells two documents of one
 * date apart.
 */
export function documentFileName(prefix: string, name: string, date: string, tag = ""): string {
  const namePart = name.replace(/[\s\u0085]+/gu, "_");
  return fileStoreName(`${prefix}_${namePart}_${date}${tag ? `_${tag}` : ""}.pdf`);
}
