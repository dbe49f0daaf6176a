import { describe, expect, it } from "vitest";
import { PULSE_QUALITIES_EN, pulseLine, readCpt, readDiagnosis, readIcd10, readSymptoms, TONGUE_VALUES_EN, tongueLine } from "./visitDocuments";

describe("tongue and pulse lines", () => {
  const tongue = JSON.stringify({ color: "淡红", coating: "", moisture: "适中", zones: { tip: "abnormal" }, has_photo: false, extra: "x" });
  it.each([
    ["en", tongue, "Color: Pale red · Moisture: 适中 · extra: x"],
    ["zh", tongue, "舌色: 淡红 · 润燥: 适中 · extra: x"],
    ["en", JSON.stringify({ shape: "齿痕", abnormal_zones: "tip" }), "Shape: Teeth-marked · Abnormal zones: tip"],
    ["en", JSON.stringify({ zones: {} }), ""],
    ["en", "not json", ""],
    ["en", null, ""],
  ] as const)("tongue in %s: %s", (locale, text, line) => expect(tongueLine(text, locale)).toBe(line));

  it.each([
    ["en", JSON.stringify({ rate: "78", quality: "浮,数", positions: { "left-寸": "浮" } }), "Rate: 78 · Quality: Floating, Rapid"],
    ["en", JSON.stringify({ quality: " 细 , 弱,unknown " }), "Quality: Thin, Weak, unknown"],
    ["zh", JSON.stringify({ rate: "78", quality: "浮,数" }), "脉率: 78 · 脉质: 浮,数"],
  ] as const)("pulse in %s", (locale, text, line) => expect(pulseLine(text, locale)).toBe(line));

  it("the value tables hold every named value", () => {
    expect(Object.keys(TONGUE_VALUES_EN)).toHaveLength(21);
    expect(Object.keys(PULSE_QUALITIES_EN)).toHaveLength(16);
    expect(TONGUE_VALUES_EN["适中"]).toBeUndefined();
  });
});

describe("stored documents", () => {
  it("an empty, broken or non-object diagnosis is absent; missing lists are empty", () => {
    expect(readDiagnosis("")).toBeNull();
    expect(readDiagnosis("{oops")).toBeNull();
    expect(readDiagnosis("[1]")).toBeNull();
    expect(readDiagnosis("{}")).toEqual({ patterns: [], formulas: [], points: [], warnings: [] });
  });
  it("reads patterns, formulas, points and warnings, skipping entries that are not records", () => {
    const d = readDiagnosis(
      JSON.stringify({
        patterns: [{ pattern_name_cn: "心脾两虚", confidence: 0.856, framework: "zangfu" }, "junk"],
        herbal_treatment: [{ formula_name_cn: "归脾汤", composition: [{ herb: "黄芪", dosage: "15g" }] }],
        acupuncture_treatment: null,
        safety_warnings: [{ severity: "high", message: "m" }],
      }),
    )!;
    expect(d.patterns).toHaveLength(1);
    expect(Math.round(d.patterns[0]!.confidence * 100)).toBe(86);
    expect(d.formulas[0]!.composition[0]).toEqual({ herb: "黄芪", herb_en: "", dosage: "15g" });
    expect(d.points).toEqual([]);
    expect(d.warnings[0]!.severity).toBe("high");
  });
  it("symptoms and codes", () => {
    expect(readSymptoms('["insomnia","fatigue"]')).toEqual(["insomnia", "fatigue"]);
    expect(readSymptoms(null)).toEqual([]);
    expect(readIcd10('[{"code":"G47.00","description":"Insomnia"}]')).toEqual([{ code: "G47.00", description: "Insomnia" }]);
    expect(readCpt('[{"code":"97810","units":1,"fee":80}]')).toEqual([{ code: "97810", units: "1", fee: "80" }]);
    expect(readCpt("{}")).toEqual([]);
  });
});
