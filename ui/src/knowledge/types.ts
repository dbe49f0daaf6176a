// Reference records of the remote library. Fields other than id and name_cn may be absent or empty.

export interface HerbEntry {
  id: number | string;
  name_cn: string;
  name_en?: string | null;
  pinyin?: string | null;
  meridians?: string | null;
  properties?: string | null;
  functions?: string | null;
  symptom_correspondence?: string | null;
  source_region?: string | null;
  source_book?: string | null;
  dosage_range?: string | null;
  compatibility?: string | null;
  processing?: string | null;
  contraindications?: string | null;
  authentication?: string | null;
  [key: string]: unknown;
}

export interface FormulaEntry {
  id: number | string;
  name_cn: string;
  name_en?: string | null;
  pinyin?: string | null;
  source?: string | null;
  pattern?: string | null;
  composition?: unknown;
  actions?: unknown;
  symptoms?: unknown;
  indications?: string | null;
  modifications?: unknown;
  related_formulas?: unknown;
  dosage_form?: string | null;
  preparation?: string | null;
  contraindications?: string | null;
  source_book?: string | null;
  [key: string]: unknown;
}

export interface AcupointEntry {
  id: number | string;
  name_cn: string;
  name_en?: string | null;
  pinyin?: string | null;
  code?: string | null;
  meridian?: string | null;
  meridian_en?: string | null;
  category?: string | null;
  category_en?: string | null;
  location_desc?: string | null;
  location_desc_en?: string | null;
  anatomy?: string | null;
  anatomy_en?: string | null;
  actions?: unknown;
  actions_en?: unknown;
  indications?: string | null;
  indications_en?: string | null;
  needling_method?: string | null;
  needling_method_en?: string | null;
  needling_depth?: string | null;
  moxibustion?: string | null;
  combinations?: unknown;
  contraindications?: string | null;
  contraindications_en?: string | null;
  source_book?: string | null;
  [key: string]: unknown;
}

export type KnowledgeKind = "herb" | "formula" | "acupoint";
export type KnowledgeEntry = HerbEntry | FormulaEntry | AcupointEntry;

/** One hit of the classical-text search. */
export interface ClassicExcerpt {
  source_name: string;
  chapter?: string | null;
  text_excerpt: string;
  relevance_score?: number;
  modern_interpretation?: string | null;
  [key: string]: unknown;
}

/** The service's comparison of two formulas. */
export interface FormulaComparison {
  key_differentiator?: unknown;
  indications_a?: unknown;
  indications_b?: unknown;
  when_to_use_a?: unknown;
  when_to_use_b?: unknown;
  ingredient_overlap?: unknown;
  similarities?: unknown;
  differences?: unknown;
}
