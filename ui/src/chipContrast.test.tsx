import { render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { describe, expect, it } from "vitest";
import { TongueStep } from "./consultation/TongueStep";
import { TONGUE_COLORS, type ZoneMarks } from "./consultation/types";
import { I18nProvider } from "./i18n";
import { contrastRatio } from "./lib/contrast";
import { ScheduleDayView } from "./plans/ScheduleDayView";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";

const THEME = readFileSync(join(dirname(import.meta.filename), "theme", "theme.css"), "utf8");

// The theme's colours by name, and each chip class's text and ground as the style sheet gives them.
if (!THEME.includes(".lgv-chip")) throw new Error("the style sheet was not read");
const colours = new Map([...THEME.matchAll(/(--[\w-]+):\s*(#[0-9a-f]{6})\s*;/gi)].map((m) => [m[1]!, m[2]!]));
const resolve = (value: string): string => {
  const name = /^var\((--[\w-]+)\)$/.exec(value.trim())?.[1];
  return name ? resolve(colours.get(name) ?? "") : value.trim();
};
function rule(selector: string): Record<string, string> {
  const body = new RegExp(`\\${selector}\\s*\\{([^}]*)\\}`).exec(THEME)?.[1] ?? "";
  return Object.fromEntries([...body.matchAll(/([\w-]+):\s*([^;]+);/g)].map((m) => [m[1]!, m[2]!]));
}
const base = rule(".lgv-chip");
const chipClasses = [".lgv-chip", ...new Set([...THEME.matchAll(/\.lgv-chip-[\w-]+/g)].map((m) => m[0]))];

// jsdom drops a `var()` background from the style object, so the chip's own style text is read.
function styleOf(element: Element): Record<string, string> {
  const text = element.getAttribute("style") ?? "";
  return Object.fromEntries(
    text
      .split(";")
      .filter((d) => d.includes(":"))
      .map((d) => [d.slice(0, d.indexOf(":")).trim(), d.slice(d.indexOf(":") + 1).trim()]),
  );
}

const AA = 4.5;
const TEXT = resolve("var(--text-primary)");

describe("chip contrast", () => {
  it.each(chipClasses)("%s", (selector) => {
    const own = { ...base, ...rule(selector) };
    expect(contrastRatio(resolve(own.color!), resolve(own.background!))).toBeGreaterThanOrEqual(AA);
  });

  const tongue = (color: string) =>
    render(
      <I18nProvider>
        <TongueStep
          tongue={{ color, coating: "", shape: "", moisture: "" }}
          onTongue={() => {}}
          zones={{} as ZoneMarks}
          onToggleZone={() => {}}
          slider={50}
          onSlider={() => {}}
          photo={null}
          onPhoto={() => {}}
          onBack={() => {}}
          onNext={() => {}}
        />
      </I18nProvider>,
    );
  it.each(TONGUE_COLORS.map((c) => c.value))("tongue colour %s, chosen and not", (value) => {
    tongue(value);
    for (const chip of screen.getByRole("group", { name: /colou?r|舌色/i }).querySelectorAll("button")) {
      // A chip without its own text colour shows the page's.
      const style = styleOf(chip);
      const color = style.color ? resolve(style.color) : TEXT;
      expect(contrastRatio(color, resolve(style.background!))).toBeGreaterThanOrEqual(AA);
    }
  });

  it.each([false, true])("the schedule's refill chip, done: %s", (done) => {
    const session = {
      id: "h",
      plan_id: "p",
      patient_id: "pt",
      patient_name: "Ann",
      kind: "herb_refill",
      scheduled_date: "2024-03-10",
      scheduled_time: null,
      duration_min: null,
      completed_at: done ? "x" : null,
      notes: null,
    };
    render(
      <I18nProvider>
        <MemoryRouter>
          <ScheduleDayView
            sessions={[session]}
            dayKey="2024-03-10"
            todayKey="2024-03-10"
            title=""
            onOpen={() => {}}
            onToggle={() => {}}
          />
        </MemoryRouter>
      </I18nProvider>,
    );
    const style = styleOf(screen.getByTestId("schedule-chip"));
    expect(contrastRatio(resolve(style.color!), resolve(style.background!))).toBeGreaterThanOrEqual(AA);
  });
});
