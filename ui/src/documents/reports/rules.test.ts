import { describe, expect, it } from "vitest";
import { clinic, diagnosis, icd10, visit } from "../test/fixtures";
import { complianceWarnings, type InsurancePlan } from "./compliance";
import { englishDraftText, translationPayload } from "./english";
import { prefill } from "./prefill";
import { mergedDraft } from "../reportDraft";

const plan: InsurancePlan = {
  name: "PPO Gold",
  insurer_name: "Aetna",
  coverage_rules: {
    time_documentation: true,
    modifiers: ["GP"],
    covered_icd10_prefixes: ["M54"],
    min_pain_duration_weeks: 6,
  },
  session_limits: { max_per_year: 20 },
  referral_rules: { required: true },
};
const state = { plan, treatmentStart: "", treatmentEnd: "09:45", icd10Codes: icd10, clinic, painPre: null };

describe("compliance warnings", () => {
  it("lists the plan's warnings, then the clinic's and the codes', in their order and words", () => {
    expect(complianceWarnings({ ...state, clinic: { ...clinic, npi_number: null }, icd10Codes: [] })).toEqual(
      [
        "Aetna — PPO Gold: Treatment start/end times are required for timed CPT codes",
        "Aetna — PPO Gold: Required CPT modifiers — GP. Verify they are appended to your codes.",
        "Aetna — PPO Gold: Max 20 sessions/year. Verify patient hasn't exceeded limit.",
        "Aetna — PPO Gold: Referral from PCP may be required.",
        "Aetna — PPO Gold: Pain duration of 6+ weeks must be documented.",
        "Missing NPI number in clinic settings",
        "No ICD-10 diagnosis codes — required for insurance claims",
      ],
    );
  });

  it.each([
    [["M54"], "Aetna — PPO Gold: ICD-10 codes may not be covered — G44.2"],
    [[], "Aetna — PPO Gold: ICD-10 codes may not be covered — M54.5, G44.2"],
    [["M54", "G44"], undefined],
  ])("covered prefixes %j", (prefixes, expected) => {
    const found = complianceWarnings({
      ...state,
      plan: { ...plan, coverage_rules: { covered_icd10_prefixes: prefixes } },
    });
    expect(found.find((w) => w.includes("may not be covered"))).toBe(expected);
  });

  it("drops the time warning once both times are filled, and the pain one with a pre-treatment value", () => {
    const found = complianceWarnings({ ...state, treatmentStart: "09:00", painPre: 5 });
    expect(found.some((w) => w.includes("start/end"))).toBe(false);
    expect(found.some((w) => w.includes("Pain duration"))).toBe(false);
  });

  it("without a plan keeps only the NPI and code warnings", () => {
    expect(complianceWarnings({ ...state, plan: null, clinic: null, icd10Codes: [] })).toEqual([
      "Missing NPI number in clinic settings",
      "No ICD-10 diagnosis codes — required for insurance claims",
    ]);
  });
});

describe("prefill", () => {
  const v = visit({
    chief_complaint: "Low back pain",
    symptoms: JSON.stringify(["fatigue", "腰痛"]),
    tongue: JSON.stringify({
      color: "pale",
      coating: "",
      zones: { tip: "red" },
      has_photo: true,
      moisture: "wet",
    }),
    pulse: JSON.stringify({ rate: "slow", quality: "weak", positions: { left_cun: "thin" } }),
    pain_scale_pre: 7,
    pain_scale_post: 3,
  });

  it("writes the SOAP note's texts in English", () => {
    expect(prefill(v, diagnosis, "soap", true)).toEqual({
      soapS: "Low back pain\nSymptoms: fatigue, 腰痛\nPain: 7/10",
      soapO: "Tongue: Color: pale · Moisture: wet\nPulse: Rate: slow · Quality: weak",
      soapA: "Spleen Qi Deficiency — zangfu, 82%",
      soapP: "Zusanli (ST36)\nFormula: Si Jun Zi Tang",
    });
  });

  it("writes the clinical report's texts in Chinese in the Chinese interface, English only where the record has no Chinese", () => {
    const texts = prefill(v, diagnosis, "clinical", false);
    expect(texts.soapS).toBe("Low back pain\n症状：fatigue、腰痛\n疼痛：7/10\n治疗后疼痛：3/10");
    expect(texts.soapO).toBe(
      "舌象：舌色: pale · 润燥: wet\n脉象：脉率: slow · 脉质: weak\n治疗后疼痛由 7/10 减至 3/10。",
    );
    expect(texts.soapA).toBe("脾气虚（zangfu），82%\n脾虚");
    expect(texts.soapP).toBe("足三里 (ST36): Tonifies qi\n方剂：四君子汤");
  });

  it("writes the clinical report's texts in English", () => {
    const texts = prefill(v, diagnosis, "clinical", true);
    expect(texts.soapO).toBe(
      "Tongue: Color: pale · Moisture: wet\nPulse: Rate: slow · Quality: weak\nPain improved from 7/10 to 3/10 post-treatment.",
    );
    expect(texts.soapA).toBe("Spleen Qi Deficiency — zangfu, 82%\nWeak digestion");
    expect(texts.soapP).toBe("Zusanli (ST36): Tonifies qi\nFormula: Si Jun Zi Tang");
  });

  it("gives a tongue without text findings the line 'Tongue: ' alone and leaves out what is missing", () => {
    const texts = prefill(
      visit({ tongue: JSON.stringify({ zones: {}, has_photo: false }), symptoms: "not json" }),
      null,
      "soap",
      true,
    );
    expect(texts).toEqual({ soapS: "", soapO: "Tongue: ", soapA: "", soapP: "" });
  });
});

describe("drafts and the refinement payload", () => {
  it("sets its own keys and keeps every other", () => {
    const loaded = {
      letter_draft_appeal: { letterType: "appeal", sections: { introduction: "x" } },
      soapS: "old",
    };
    expect(JSON.parse(mergedDraft(loaded, { soapS: "S", soapO: "O" }))).toEqual({
      ...loaded,
      soapS: "S",
      soapO: "O",
    });
  });

  it("writes the English draft in its key order with a null time", () => {
    expect(
      englishDraftText({ texts: { soapS: "a", soapO: null, soapA: "c", soapP: "d" }, translatedAt: null }),
    ).toBe('{"soapS":"a","soapO":"","soapA":"c","soapP":"d","translatedAt":null}');
  });

  it("adds the diagnosis context for the clinical report only", () => {
    const texts = { soapS: "s", soapO: "o", soapA: "a", soapP: "p" };
    expect(translationPayload(texts, "soap", diagnosis)).toEqual(texts);
    const payload = translationPayload(texts, "clinical", diagnosis) as {
      diagnosisContext: { herbal: { herbs: string }[]; patterns: unknown[] };
    };
    expect(payload.diagnosisContext.herbal[0]?.herbs).toBe(
      "Ren Shen 9g, Bai Zhu 9g, 茯苓 9g, Zhi Gan Cao 6g",
    );
    expect(payload.diagnosisContext.patterns).toEqual([
      { pattern: "Spleen Qi Deficiency", framework: "zangfu", explanation: "Weak digestion" },
    ]);
    const paired = {
      ...diagnosis,
      patterns: [{ ...diagnosis.patterns![0]!, framework: "脏腑辨证 Zang-fu" }],
    };
    const sent = translationPayload(texts, "clinical", paired) as {
      diagnosisContext: { patterns: { framework: string }[] };
    };
    expect(sent.diagnosisContext.patterns[0]?.framework).toBe("Zang-fu");
  });
});
