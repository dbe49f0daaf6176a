// The acupoints page's own field rules: English twins when they hold something, fixed labels by language.
import type { AcupointEntry } from "./types";
import { asList, asText, joinList } from "./values";

type Twin = "meridian" | "category" | "location_desc" | "indications" | "actions" | "needling_method" | "anatomy" | "contraindications";

function filled(value: unknown): boolean {
  return asList(value).length > 0;
}

/** In English a field's `_en` twin when it is not empty, otherwise the Chinese field. */
export function pointField(point: AcupointEntry, field: Twin, english: boolean): unknown {
  const twin = point[`${field}_en`];
  return english && filled(twin) ? twin : point[field];
}

export function pointText(point: AcupointEntry, field: Exclude<Twin, "actions">, english: boolean): string {
  return asText(pointField(point, field, english));
}

/** Actions read "a; b" in English and "a、b" in Chinese; a single text stays as it is. */
export function pointActions(point: AcupointEntry, english: boolean): string {
  return joinList(pointField(point, "actions", english), english ? "; " : "、");
}

export function pointCombinations(point: AcupointEntry): string {
  return joinList(point.combinations, "、");
}

export const POINT_LABELS = {
  location: ["Location: ", "定位："],
  indications: ["Indications: ", "主治："],
  actions: ["Actions: ", "功效："],
  depth: ["Needling depth: ", "针深："],
  technique: ["Technique: ", "刺法："],
  moxibustion: ["Moxibustion: ", "灸法："],
  combinations: ["Combinations: ", "配穴："],
  anatomy: ["Anatomy: ", "解剖："],
  contraindications: ["Contraindications: ", "禁忌："],
} as const;

export function pointLabel(key: keyof typeof POINT_LABELS, english: boolean): string {
  return POINT_LABELS[key][english ? 0 : 1];
}
