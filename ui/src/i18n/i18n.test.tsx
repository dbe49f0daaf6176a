import { describe, expect, it } from "vitest";
import { act, render, screen } from "@testing-library/react";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { I18nProvider, useI18n } from ".";
import { translations, LOCALES } from "./translations";
import { fill } from "./format";
import { lookup } from "./lookup";

const placeholders = (text: string) => [...text.matchAll(/\{([A-Za-z0-9_]+)\}/g)].map((m) => m[1]).sort();

describe("translation table", () => {
  it("holds the same 626 keys in both locales, each with text", () => {
    const en = [...translations.en.keys()].sort();
    const zh = [...translations.zh.keys()].sort();
    expect(en).toEqual(zh);
    expect(en).toHaveLength(626);
    for (const locale of LOCALES)
      for (const [key, text] of translations[locale]) expect(text, `${locale} ${key}`).not.toBe("");
  });

  it("has 32 namespaces with the expected sizes", () => {
    const counts: Record<string, number> = {};
    for (const key of translations.en.keys()) {
      const ns = key.split(".")[0]!;
      counts[ns] = (counts[ns] ?? 0) + 1;
    }
    expect(counts).toEqual({
      common: 11,
      nav: 5,
      settings: 27,
      billing: 11,
      consult: 100,
      report: 26,
      claim: 19,
      letter: 20,
      document: 2,
      herb: 14,
      formula: 28,
      patient: 52,
      detail: 70,
      visits: 2,
      brand: 2,
      login: 8,
      account: 3,
      patients: 8,
      schedule: 28,
      sidebar: 5,
      visit: 12,
      knowledge: 9,
      classics: 2,
      plan: 19,
      diagnosis: 15,
      planEdit: 17,
      // The texts the screens once wrote inline, and the shared pieces' own.
      ui: 1,
      acupoints: 18,
      analytics: 12,
      home: 2,
      classicsPage: 9,
      screen: 69,
    });
  });

  it("gives a key's two texts the same placeholders", () => {
    for (const [key, en] of translations.en)
      expect(placeholders(translations.zh.get(key)!), key).toEqual(placeholders(en));
  });

  it("knows every key the screens ask for by a literal", () => {
    const root = join(__dirname, "..");
    const missing: string[] = [];
    const walk = (dir: string) => {
      for (const name of readdirSync(dir)) {
        const path = join(dir, name);
        if (statSync(path).isDirectory()) walk(path);
        else if (/\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name)) {
          for (const m of readFileSync(path, "utf8").matchAll(/\bt\(\s*"([a-zA-Z]+\.[^"]+)"/g)) {
            if (!translations.en.has(m[1]!)) missing.push(`${name}: ${m[1]}`);
          }
        }
      }
    };
    walk(root);
    expect(missing).toEqual([]);
  });
});

describe("lookup", () => {
  it.each([
    ["en", "patients.count", { n: 0 }, "0 patients"],
    ["zh", "patients.count", { n: 0 }, "0 位患者"],
    ["en", "patients.count", undefined, "{n} patients"],
    ["en", "detail.dayOf", { current: 3 }, "Day 3 of {total}"],
    ["en", "schedule.conflictBody", { name: "Li", time: "" }, "Overlaps Li at . Continue?"],
    ["en", "schedule.conflictBody", { name: "A", time: null }, "Overlaps A at {time}. Continue?"],
    ["en", "consult.pulse.q.浮", undefined, "Floating (浮)"],
    ["zh", "consult.pulse.q.浮", undefined, "浮"],
    ["en", "consult.tongue.color.淡红", undefined, "Pale red"],
    ["en", "no.such.key", undefined, "no.such.key"],
    ["zh", "no.such.key", { n: 1 }, "no.such.key"],
    ["en", "patients.count", { n: "$&" }, "$& patients"],
    ["en", "detail.notFound", { name: "$1 x $$" }, 'No details found for "$1 x $$"'],
    ["en", "patients.count", { toString: 5 } as never, "{n} patients"],
  ])("%s %s %o", (locale, key, values, expected) => {
    expect(lookup(locale as "en" | "zh", key, values)).toBe(expected);
  });

  it("leaves braces around other text alone", () => {
    expect(fill("{a-b} {x} { y } {}", { x: 1, y: 2 })).toBe("{a-b} 1 { y } {}");
  });
});

function Probe() {
  const { locale, setLocale, t } = useI18n();
  return (
    <div>
      <span data-testid="text">{t("nav.patients")}</span>
      <span data-testid="locale">{locale}</span>
      <button onClick={() => setLocale(locale === "en" ? "zh" : "en")}>switch</button>
    </div>
  );
}

describe("I18nProvider", () => {
  it.each([
    [null, "en", "en", "Patients"],
    ["zh", "zh", "zh-CN", "患者"],
    ["fr", "en", "en", "Patients"],
  ])("stored %s starts in %s", (stored, locale, lang, text) => {
    if (stored !== null) localStorage.setItem("lgv_locale", stored);
    render(
      <I18nProvider>
        <Probe />
      </I18nProvider>,
    );
    expect(screen.getByTestId("locale").textContent).toBe(locale);
    expect(screen.getByTestId("text").textContent).toBe(text);
    expect(localStorage.getItem("lgv_locale")).toBe(locale);
    expect(document.documentElement.getAttribute("lang")).toBe(lang);
  });

  it("switches at once and remembers the choice", () => {
    render(
      <I18nProvider>
        <Probe />
      </I18nProvider>,
    );
    act(() => screen.getByText("switch").click());
    expect(screen.getByTestId("text").textContent).toBe("患者");
    expect(localStorage.getItem("lgv_locale")).toBe("zh");
    expect(document.documentElement.getAttribute("lang")).toBe("zh-CN");
  });

  it("outside a provider gives English and keys unchanged", () => {
    render(<Probe />);
    expect(screen.getByTestId("locale").textContent).toBe("en");
    expect(screen.getByTestId("text").textContent).toBe("nav.patients");
  });
});
