// The acupoints page's own field rules: English twins when they hold something, fixed labels by language.
import { pickField } from "../lib/twins";
import type { AcupointEntry } from "./types";
import { joinList } from "./values";

/** Actions read "a; b" in English and "a、b" in Chinese; a single text stays as it is. */
export function pointActions(point: AcupointEntry, locale: string): string {
  return joinList(pickField(point, "actions", locale), locale === "en" ? "; " : "、");
}

/** Combined points read "a、b" in both languages; a single text stays as it is. */
export function pointCombinations(point: AcupointEntry, locale: string): string {
  return joinList(pickField(point, "combinations", locale), "、");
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
