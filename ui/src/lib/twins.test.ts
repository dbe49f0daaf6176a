import { describe, expect, it } from "vitest";
import { byLocale, pickField, pickText } from "./twins";

describe("pickField", () => {
  const record = {
    dosage_form: "汤剂",
    dosage_form_en: "Decoction",
    preparation: "水煎服",
    preparation_en: "",
    moxibustion: "可灸",
    moxibustion_en: null,
    needling_depth: "1 寸",
    combinations: ["尺泽", "肺俞"],
    combinations_en: ["Chize (LU5)", "Feishu (BL13)"],
    symptoms: ["心悸"],
    symptoms_en: [""],
    modifications: { 加陈皮: "异功散" },
    modifications_en: {},
    related_formulas: ["六君子汤"],
    related_formulas_en: [],
    dose: 9,
  };
  it.each([
    ["the twin of a text in English", "dosage_form", "en", "Decoction"],
    ["the Chinese in Chinese", "dosage_form", "zh", "汤剂"],
    ["the Chinese for an empty twin", "preparation", "en", "水煎服"],
    ["the Chinese for a null twin", "moxibustion", "en", "可灸"],
    ["the Chinese for a missing twin", "needling_depth", "en", "1 寸"],
    ["a list twin", "combinations", "en", ["Chize (LU5)", "Feishu (BL13)"]],
    ["the Chinese for a list twin of empty texts", "symptoms", "en", ["心悸"]],
    ["the Chinese for an empty list twin", "related_formulas", "en", ["六君子汤"]],
    ["the Chinese for an empty object twin", "modifications", "en", { 加陈皮: "异功散" }],
    ["a field without a twin as it is", "dose", "en", 9],
  ])("gives %s", (_case, key, locale, expected) => {
    expect(pickField(record, key, locale)).toEqual(expected);
  });

  it("lets a present but empty twin hide the field under the present rule", () => {
    expect(pickField(record, "preparation", "en", "present")).toBe("");
    expect(pickField(record, "moxibustion", "en", "present")).toBe("可灸");
    expect(pickField(record, "preparation", "zh", "present")).toBe("水煎服");
  });

  it("reads as text, and a non-text field as empty text", () => {
    expect(pickText(record, "dose", "en")).toBe("9");
    expect(pickText(record, "combinations", "en")).toBe("");
    expect(pickText({}, "anything", "en")).toBe("");
  });
});

describe("byLocale", () => {
  it.each([
    ["en", "脾虚", "Spleen deficiency", "Spleen deficiency"],
    ["en", "脾虚", "", "脾虚"],
    ["en", "脾虚", null, "脾虚"],
    ["zh-CN", "脾虚", "Spleen deficiency", "脾虚"],
    ["zh-CN", null, "Spleen deficiency", ""],
  ])("in %s with %s / %s gives %s", (locale, other, en, expected) => {
    expect(byLocale(locale, other, en)).toBe(expected);
  });
});
