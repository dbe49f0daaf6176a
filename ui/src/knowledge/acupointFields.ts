// The acupoints page's own field rules: English twins when they hold something.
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

/** The labelled fields of an acupoint card, each under the translation key `acupoints.label.<field>`. */
export type PointField =
  | "location"
  | "indications"
  | "actions"
  | "depth"
  | "technique"
  | "moxibustion"
  | "combinations"
  | "anatomy"
  | "contraindications";
