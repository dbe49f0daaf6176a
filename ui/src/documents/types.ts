// The JSON documents that the reports and letters read from a visit. They are written by other screens
// and stored as text, so every field is optional here and read defensively.

import type { AcupointDetails } from "../lib/acupoint";

export type { CptCode, Icd10Code } from "../lib/billingCodes";

export interface Pattern {
  pattern_name_cn?: string | null;
  pattern_name_en?: string | null;
  confidence?: number | null;
  framework?: string | null;
  explanation?: string | null;
  explanation_en?: string | null;
}

export interface HerbItem {
  herb?: string | null;
  herb_en?: string | null;
  dosage?: string | null;
}

export interface Formula {
  formula_name_cn?: string | null;
  formula_name_en?: string | null;
  rationale?: string | null;
  rationale_en?: string | null;
  modifications?: string | null;
  modifications_en?: string | null;
  composition?: HerbItem[];
}

export interface AcupuncturePoint extends AcupointDetails {
  point_name_cn?: string | null;
}

export interface DiagnosisResult {
  patterns?: Pattern[];
  herbal_treatment?: Formula[];
  acupuncture_treatment?: AcupuncturePoint[] | null;
  [key: string]: unknown;
}
