// Labels of the stored Chinese terms: tongue terms are translated in English only, pulse terms always.
type Translate = (key: string, values?: Record<string, string | number>) => string;

export function tongueLabel(t: Translate, locale: string, group: "color" | "coating" | "shape", value: string): string {
  return locale === "en" ? t(`consult.tongue.${group}.${value}`) : value;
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

