import type { Locale } from "../../i18n";

/** Section titles in the interface language. */
export const SECTION_LABELS: Record<string, { zh: string; en: string }> = {
  re_line: { zh: "标题行", en: "Subject Line" },
  introduction: { zh: "引言", en: "Introduction" },
  clinical_presentation: { zh: "临床表现", en: "Clinical Presentation" },
  medical_necessity: { zh: "医学必要性", en: "Medical Necessity" },
  treatment_plan: { zh: "治疗方案", en: "Treatment Plan" },
  conclusion: { zh: "结语", en: "Conclusion" },
  denial_rebuttal: { zh: "拒赔反驳", en: "Denial Rebuttal" },
  clinical_evidence: { zh: "临床证据", en: "Clinical Evidence" },
  regulatory_support: { zh: "法规依据", en: "Regulatory Support" },
};

export const sectionLabel = (key: string, locale: Locale) => SECTION_LABELS[key]?.[locale] ?? key;
