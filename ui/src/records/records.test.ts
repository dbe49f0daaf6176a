import { describe, expect, it } from "vitest";
import {
  findingsLine,
  frameworkName,
  personName,
  prescribedFormula,
  qualitiesLabel,
  readCpt,
  readDiagnosis,
  readIcd10,
  readSymptoms,
  termLabel,
} from ".";
import { PULSE_QUALITIES, TONGUE_COATINGS, TONGUE_COLORS, TONGUE_MOISTURES, TONGUE_SHAPES } from "../i18n";

const HAN = /\p{Script=Han}/u;

describe("tongue and pulse lines", () => {
  const tongue = JSON.stringify({
    color: "淡红",
    coating: "",
    moisture: "适中",
    zones: { tip: "abnormal" },
    has_photo: false,
    extra: "x",
  });
  it.each([
    ["en", tongue, "Color: Pale red · Moisture: Normal · extra: x"],
    ["zh", tongue, "舌色: 淡红 · 润燥: 适中 · extra: x"],
    [
      "en",
      JSON.stringify({ shape: "齿痕", abnormal_zones: "tip" }),
      "Shape: Teeth-marked · Abnormal zones: tip",
    ],
    [
      "en",
      JSON.stringify({ color: "淡白", coating: "白厚", shape: "齿痕", moisture: "润" }),
      "Color: Pale · Coating: Thick white · Shape: Teeth-marked · Moisture: Moist",
    ],
    ["en", JSON.stringify({ zones: {} }), ""],
    ["en", "not json", ""],
    ["en", null, ""],
  ] as const)("tongue in %s: %s", (locale, text, line) =>
    expect(findingsLine("tongue", text, locale)).toBe(line),
  );

  it.each([
    [
      "en",
      JSON.stringify({ rate: "78", quality: "浮,数", positions: { "left-寸": "浮" } }),
      "Rate: 78 · Quality: Floating, Rapid",
    ],
    ["en", JSON.stringify({ quality: " 细 , 弱,unknown " }), "Quality: Thin, Weak, unknown"],
    ["en", JSON.stringify({ rate: "62", quality: "沉,细,迟" }), "Rate: 62 · Quality: Deep, Thin, Slow"],
    ["zh", JSON.stringify({ rate: "78", quality: "浮,数" }), "脉率: 78 · 脉质: 浮,数"],
  ] as const)("pulse in %s", (locale, text, line) => expect(findingsLine("pulse", text, locale)).toBe(line));

  it("every term the consultation offers reads in English without a Chinese character, and as stored in Chinese", () => {
    const groups = [
      ["color", TONGUE_COLORS],
      ["coating", TONGUE_COATINGS],
      ["shape", TONGUE_SHAPES],
      ["moisture", TONGUE_MOISTURES],
      ["quality", PULSE_QUALITIES],
    ] as const;
    for (const [group, terms] of groups) {
      for (const [term] of terms) {
        expect(termLabel("en", group, term)).not.toMatch(HAN);
        expect(termLabel("zh", group, term)).toBe(term);
      }
    }
    expect(qualitiesLabel("en", PULSE_QUALITIES.map(([q]) => q).join(","))).not.toMatch(HAN);
  });
});

describe("frameworks and formulas", () => {
  it.each([
    ["脏腑辨证 Zang-fu", "Zang-fu", "脏腑辨证"],
    ["六经辨证·太阳病 Six channels: taiyang", "Six channels: taiyang", "六经辨证·太阳病"],
    ["zangfu", "zangfu", "zangfu"],
    ["", "", ""],
  ])("%s", (stored, en, zh) => {
    expect(frameworkName("en", stored)).toBe(en);
    expect(frameworkName("zh", stored)).toBe(zh);
  });

  it("the first formula is the prescription and the others alternatives", () => {
    expect(prescribedFormula(["独活寄生汤", "右归丸"])).toEqual({
      prescribed: "独活寄生汤",
      alternatives: ["右归丸"],
    });
    expect(prescribedFormula(undefined)).toEqual({ prescribed: null, alternatives: [] });
  });
});

describe("names", () => {
  it.each([
    ["晓梅", "王", "王晓梅"],
    [" 晓梅", "王 ", "王晓梅"],
    ["Mary", "O'Neil", "Mary O'Neil"],
    ["Hương", "Nguyễn", "Hương Nguyễn"],
    ["晓梅", "Wang", "晓梅 Wang"],
    ["Mary", "", "Mary"],
    ["", "王", "王"],
  ])("%s + %s gives %s", (first, last, full) => expect(personName(first, last)).toBe(full));

  it("joins with the separator asked for, and Chinese names without one", () => {
    expect(personName("Mary", "Smith", "_")).toBe("Mary_Smith");
    expect(personName("晓梅", "王", "_")).toBe("王晓梅");
  });
});

describe("stored visit texts", () => {
  it("an empty, broken or non-object diagnosis is absent; missing lists are empty", () => {
    expect(readDiagnosis("")).toBeNull();
    expect(readDiagnosis("{oops")).toBeNull();
    expect(readDiagnosis("[1]")).toBeNull();
    expect(readDiagnosis("{}")).toEqual({
      patterns: [],
      herbal_treatment: [],
      acupuncture_treatment: [],
      safety_warnings: [],
    });
  });

  it("reads patterns, formulas, points and warnings, skipping entries that are not records", () => {
    const d = readDiagnosis(
      JSON.stringify({
        patterns: [{ pattern_name_cn: "心脾两虚", confidence: 0.856, framework: "zangfu" }, "junk"],
        herbal_treatment: [{ formula_name_cn: "归脾汤", composition: [{ herb: "黄芪", dosage: "15g" }, 3] }],
        acupuncture_treatment: null,
        safety_warnings: [{ severity: "high", message: "m" }],
        dietary_advice: "rest",
      }),
    )!;
    expect(d.patterns).toHaveLength(1);
    expect(Math.round(d.patterns[0]!.confidence * 100)).toBe(86);
    expect(d.herbal_treatment[0]!.composition).toEqual([{ herb: "黄芪", herb_en: null, dosage: "15g" }]);
    expect(d.acupuncture_treatment).toEqual([]);
    expect(d.safety_warnings[0]!.severity).toBe("high");
    expect(d.dietary_advice).toBe("rest");
  });

  it("symptoms and codes", () => {
    expect(readSymptoms('["insomnia","fatigue",""]')).toEqual(["insomnia", "fatigue"]);
    expect(readSymptoms(null)).toEqual([]);
    expect(readIcd10('[{"code":"G47.00","description":"Insomnia"},[1]]')).toEqual([
      { code: "G47.00", description: "Insomnia" },
    ]);
    expect(readCpt("{}", "billed")).toEqual([]);
  });

  // The documents bill one unit where none was entered; the claim sends what is stored so its checks can
  // name the broken row.
  it.each([
    [
      "billed",
      '[{"code":"97810","units":"3","fee":"50"},{"code":"97811"},{"code":"97812","units":0,"fee":"x"}]',
      [3, 1, 1],
      [50, 0, 0],
    ],
    [
      "stored",
      '[{"code":"97810","units":"3","fee":"50"},{"code":"97811"},{"code":"97812","units":0,"fee":"x"}]',
      [3, NaN, 0],
      [50, NaN, NaN],
    ],
  ] as const)("procedure units and fees, %s", (rule, text, units, fees) => {
    const rows = readCpt(text, rule);
    expect(rows.map((r) => r.units)).toEqual(units);
    expect(rows.map((r) => r.fee)).toEqual(fees);
    expect(rows[0]).toMatchObject({ code: "97810", description: "" });
  });
});
