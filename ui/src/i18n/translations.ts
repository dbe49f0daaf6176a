import { account, brand, common, login, nav, patients, sidebar } from "./texts/common";
import { consultLabels, consultTerms } from "./texts/consult";
import { billing, claim, documentFile, letter, report } from "./texts/documents";
import { classics, formula, herb, knowledge } from "./texts/knowledge";
import { detail, patient, visit, visits } from "./texts/patient";
import { diagnosis, plan, planEdit, schedule } from "./texts/plans";
import { settings } from "./texts/settings";
import type { Texts } from "./texts/types";
import { acupoints } from "./texts/library";
import { analytics, classicsPage, home, screen } from "./texts/screens";
import { ui } from "./texts/ui";

export type Locale = "en" | "zh";
export const LOCALES: readonly Locale[] = ["en", "zh"];

const all: Texts = {
  ...common,
  ...nav,
  ...settings,
  ...billing,
  ...consultLabels,
  ...consultTerms,
  ...report,
  ...claim,
  ...letter,
  ...documentFile,
  ...herb,
  ...formula,
  ...patient,
  ...detail,
  ...visits,
  ...brand,
  ...login,
  ...account,
  ...patients,
  ...schedule,
  ...sidebar,
  ...visit,
  ...knowledge,
  ...classics,
  ...plan,
  ...diagnosis,
  ...planEdit,
  ...ui,
  ...acupoints,
  ...analytics,
  ...home,
  ...classicsPage,
  ...screen,
};

function column(index: 0 | 1): Map<string, string> {
  return new Map(Object.entries(all).map(([key, pair]) => [key, pair[index]]));
}

/** The table, one flat map per locale keyed by the full key text. */
export const translations: Record<Locale, ReadonlyMap<string, string>> = {
  en: column(0),
  zh: column(1),
};
