// The stored records the reports and letters read from a visit; their readers live with the records.
export type { CptCode, Icd10Code } from "../lib/billingCodes";
export type { DiagnosisResult } from "../records";
