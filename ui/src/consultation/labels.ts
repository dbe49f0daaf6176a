// Labels of the stored Chinese terms: tongue terms are translated in English only, through the one term
// table the records use; the pulse buttons always show the English term beside the stored one.
import type { Locale } from "../i18n";
import { termLabel } from "../records";

type Translate = (key: string, values?: Record<string, string | number>) => string;

export function tongueLabel(
  _t: Translate,
  locale: Locale,
  group: "color" | "coating" | "shape",
  value: string,
): string {
  return termLabel(locale, group, value);
}

export function pulseQualityLabel(t: Translate, value: string): string {
  return t(`consult.pulse.q.${value}`);
}

export function pulsePositionLabel(t: Translate, value: string): string {
  return t(`consult.pulse.pos.${value}`);
}

export const STEP_KEYS = [
  "consult.step.chief",
  "consult.step.symptoms",
  "consult.step.tongue",
  "consult.step.pulse",
  "consult.step.history",
] as const;

export const STEP_GLYPHS = ["①", "②", "③", "④", "⑤"] as const;
