// The letters' texts that the page and the PDF share.

export type LetterSections = Record<string, unknown>;

export const PRIOR_AUTH_SECTIONS = [
  "re_line",
  "introduction",
  "clinical_presentation",
  "medical_necessity",
  "treatment_plan",
  "conclusion",
];
export const APPEAL_SECTIONS = [
  "re_line",
  "introduction",
  "denial_rebuttal",
  "clinical_evidence",
  "regulatory_support",
  "conclusion",
];

/** A date as US English writes it in a letter: March 4, 2025. */
export function letterDate(date: Date): string {
  return new Intl.DateTimeFormat("en-US", { month: "long", day: "numeric", year: "numeric" }).format(date);
}

export function sectionText(sections: LetterSections, key: string): string {
  const value = sections[key];
  return typeof value === "string" ? value : "";
}
