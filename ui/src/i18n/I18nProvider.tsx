import { useCallback, useEffect, useMemo, useState, type ReactNode } from "react";
import { I18nContext, type I18nValue } from "./context";
import { LOCALE_KEY, htmlLang, initialLocale, lookup, setActiveLocale } from "./lookup";
import type { Locale } from "./translations";
import type { Values } from "./format";

export function I18nProvider({ children }: { children: ReactNode }) {
  const [locale, setLocaleState] = useState<Locale>(initialLocale);

  useEffect(() => {
    setActiveLocale(locale);
    try {
      window.localStorage.setItem(LOCALE_KEY, locale);
    } catch {
      // Storage may be unavailable; the language still applies for this run.
    }
    document.documentElement.setAttribute("lang", htmlLang(locale));
  }, [locale]);

  const setLocale = useCallback((next: Locale) => {
    if (next === "en" || next === "zh") setLocaleState(next);
  }, []);
  const t = useCallback((key: string, values?: Values) => lookup(locale, key, values), [locale]);
  const value = useMemo<I18nValue>(() => ({ locale, setLocale, t }), [locale, setLocale, t]);

  return <I18nContext.Provider value={value}>{children}</I18nContext.Provider>;
}
