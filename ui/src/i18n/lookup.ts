import { fill, type Values } from "./format";
import { translations, type Locale } from "./translations";

export const LOCALE_KEY = "lgv_locale";

export function lookup(locale: Locale, key: string, values?: Values): string {
  const text = translations[locale].get(key) ?? translations.en.get(key) ?? key;
  return fill(text, values);
}

// The locale the provider shows now, for rules that run outside components (failure texts).
let active: Locale = "en";

export function activeLocale(): Locale {
  return active;
}

export function setActiveLocale(locale: Locale): void {
  active = locale;
}

export function initialLocale(): Locale {
  if (typeof window === "undefined") return "en";
  let stored: string | null;
  try {
    stored = window.localStorage.getItem(LOCALE_KEY);
  } catch {
    stored = null;
  }
  return stored === "en" || stored === "zh" ? stored : "en";
}

export function htmlLang(locale: Locale): string {
  return locale === "zh" ? "zh-CN" : "en";
}

/**
 * A text that reads the same in both languages (a pair made alike on purpose in the table), for screens
 * that show it whatever the locale, with or without the provider.
 */
export function fixedText(key: string, values?: Values): string {
  return lookup("en", key, values);
}
