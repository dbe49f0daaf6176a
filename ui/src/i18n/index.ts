export { I18nProvider } from "./I18nProvider";
export { useI18n, type I18nValue } from "./context";
export { translations, LOCALES, type Locale } from "./translations";
export { activeLocale, fixedText, lookup } from "./lookup";
export { fill, type Values } from "./format";
export {
  TONGUE_COLORS,
  TONGUE_COATINGS,
  TONGUE_SHAPES,
  TONGUE_MOISTURES,
  MOISTURE_READOUT,
  PULSE_POSITIONS,
  PULSE_QUALITIES,
} from "./texts/consult";
