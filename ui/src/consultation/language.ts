/** The paired-field rule: the English text in the English interface when it is there, else the other. */
export function byLocale(locale: string, other: string | null | undefined, en: string | null | undefined): string {
  if (locale === "en" && en) return en;
  return other ?? "";
}
