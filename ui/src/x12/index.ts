export type {
  ClaimAddress,
  ClaimClinic,
  ClaimDiagnosis,
  ClaimInput,
  ClaimIssue,
  ClaimPatient,
  ClaimProcedure,
} from "./types";
export { cleanElement, genderCode } from "./clean";
export { formatCents, lineCents, totalCents } from "./money";
export { isRealDate } from "./dates";
export { validateClaim } from "./validate";
export { build837P, claimSegments, joinSegments, makeControlNumber } from "./build837p";
export { claimFileName } from "./fileName";
export {
  CLAIM_FIELDS,
  STATE_CODES,
  clinicFieldProblems,
  fieldProblem,
  fieldRule,
  isValidNpi,
  ruleLabels,
  written,
} from "./fields";
export type { ClaimFieldRule, ElementAt } from "./fields";
