// The texts a visit's documents are made from, in each language, read as a payer would: the findings,
// names and headings in the document's language only, no stored key, no doubled name or punctuation.
import { describe, expect, it } from "vitest";
import type { DiagnosisResult } from "../types";
import { treatmentSummary, tonguePulseSummary } from "../letters/request";
import { visit } from "../test/fixtures";
import { prefill, type ReportType } from "./prefill";

const firstVisit = visit({
  tongue: JSON.stringify({
    color: "淡白",
    coating: "白厚",
    shape: "齿痕",
    moisture: "润",
    zones: { tip: "abnormal" },
    has_photo: false,
  }),
  pulse: JSON.stringify({ rate: "62", quality: "沉,细,迟", positions: { "left-尺": "沉" } }),
  pain_scale_pre: 6,
  pain_scale_post: 2,
});

const diag: DiagnosisResult = {
  patterns: [
    {
      pattern_name_cn: "肾阳虚",
      pattern_name_en: "Kidney Yang Deficiency",
      confidence: 0.95,
      framework: "脏腑辨证 Zang-fu",
      explanation: "腰膝冷痛，脉沉迟。",
      explanation_en: "Cold, aching lower back with a deep, slow pulse.",
    },
    {
      pattern_name_cn: "寒湿痹阻",
      pattern_name_en: "Cold-damp bi",
      confidence: 0.6,
      framework: "经络辨证·痹证 Channels: bi syndrome",
      explanation: "",
    },
  ],
  herbal_treatment: [
    {
      formula_name_cn: "右归丸",
      formula_name_en: "You Gui Wan",
      rationale: "温补肾阳。",
      rationale_en: "Warms kidney yang.",
      modifications: "加杜仲",
      modifications_en: "Add Du Zhong",
    },
    { formula_name_cn: "独活寄生汤", formula_name_en: "Du Huo Ji Sheng Tang" },
  ],
  acupuncture_treatment: [
    {
      point_name_cn: "肾俞",
      point_name_en: "Shenshu",
      point_code: "BL23",
      indication: "补肾",
      indication_en: "Tonifies the kidney",
    },
    { point_name_cn: "命门", point_name_en: "Mingmen", point_code: "GV4" },
  ],
};

const HAN = /\p{Script=Han}/u;
const RAW_KEY = /\b(color|coating|shape|moisture|rate|quality|zones|has_photo|positions):/;
const LATIN_WORD = /[A-Za-z]{2,}/g;
const CODES = new Set(["BL", "GV"]);

const reportTexts = (type: ReportType, english: boolean) =>
  Object.values(prefill(firstVisit, diag, type, english));
const letterTexts = () => [treatmentSummary(diag), tonguePulseSummary(firstVisit)];

describe.each([
  ["soap", "English", () => reportTexts("soap", true)],
  ["clinical report", "English", () => reportTexts("clinical", true)],
  ["letter request", "English", letterTexts],
] as const)("the %s in %s", (_doc, _language, texts) => {
  it.each(texts().map((text, i) => [i, text]))(
    "text %i has no Chinese character and no stored key",
    (_i, text) => {
      expect(text).not.toMatch(HAN);
      expect(text).not.toMatch(RAW_KEY);
    },
  );
});

describe.each([
  ["soap", () => reportTexts("soap", false)],
  ["clinical report", () => reportTexts("clinical", false)],
] as const)("the %s in Chinese", (_doc, texts) => {
  it.each(texts().map((text, i) => [i, text]))(
    "text %i has no English word beyond point codes",
    (_i, text) => {
      expect((text.match(LATIN_WORD) ?? []).filter((w: string) => !CODES.has(w))).toEqual([]);
    },
  );
});

describe("every document text", () => {
  const all = [
    ...reportTexts("soap", true),
    ...reportTexts("clinical", true),
    ...reportTexts("soap", false),
    ...reportTexts("clinical", false),
    ...letterTexts(),
  ];
  it.each(all.map((text, i) => [i, text]))(
    "text %i doubles no punctuation and names the prescription only",
    (_i, text) => {
      expect(text).not.toMatch(/\.\.|,,|，，|。。|: :|\(\s*\)|, ,/);
      expect(text).not.toMatch(/Du Huo|独活寄生汤/);
      expect(text).not.toMatch(/Kidney Yang Deficiency \(Kidney Yang Deficiency\)/);
    },
  );
});

describe("the findings as a payer reads them", () => {
  it.each([
    [
      true,
      "Tongue: Color: Pale · Coating: Thick white · Shape: Teeth-marked · Moisture: Moist\nPulse: Rate: 62 · Quality: Deep, Thin, Slow",
      "Kidney Yang Deficiency — Zang-fu, 95%\nCold-damp bi — Channels: bi syndrome, 60%",
    ],
    [
      false,
      "舌象：舌色: 淡白 · 舌苔: 白厚 · 舌形: 齿痕 · 润燥: 润\n脉象：脉率: 62 · 脉质: 沉,细,迟",
      "肾阳虚（脏腑辨证），95%\n寒湿痹阻（经络辨证·痹证），60%",
    ],
  ])("English %s", (english, objective, assessment) => {
    const texts = prefill(firstVisit, diag, "soap", english);
    expect(texts.soapO).toBe(objective);
    expect(texts.soapA).toBe(assessment);
  });
});
