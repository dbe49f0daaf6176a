import { createContext, useContext } from "react";
import type { Locale } from "./translations";
import type { Values } from "./format";

export interface I18nValue {
  locale: Locale;
  setLocale: (locale: Locale) => void;
  t: (key: string, values?: Values) => string;
}

export const I18nContext = createContext<I18nValue>({
  locale: "en",
  setLocale: () => {},
  t: (key) => key,
});

export function useI18n(): I18nValue {
  return useContext(I18nContext);
}
