import { describe, expect, it } from "vitest";
import {
  confirmedEntries,
  diagnosisRows,
  formatMoney,
  parseDefaultCpt,
  parseUnits,
  procedureRows,
  total,
} from "./billing";
import { feeFromInput } from "../lib/billingCodes";
import { acupointProposal, formulaProposal } from "./proposal";
import type { DiagnosisResult } from "./types";

const defaults = [
  { code: "97810", description: "Acupuncture, first 15 min", units: 1, fee: 80 },
  { code: "97811", description: "Acupuncture, each additional 15 min", units: 1, fee: 50, modifier: "GP" },
];

describe("procedure rows", () => {
  it("takes fees from the clinic defaults for suggested codes", () => {
    const rows = procedureRows(
      [
        { code: "97810", description: "first", units: 1 },
        { code: "97811", description: "additional", units: 2 },
        { code: "99203", description: "new patient", units: 1 },
      ],
      defaults,
    );
    expect(rows.map((r) => [r.entry.code, r.entry.units, r.entry.fee, r.checked])).toEqual([
      ["97810", 1, 80, true],
      ["97811", 2, 50, true],
      ["99203", 1, 0, true],
    ]);
    expect(formatMoney(total(rows))).toBe("180.00");
    const unchecked = rows.map((r, i) => (i === 1 ? { ...r, checked: false } : r));
    expect(total(unchecked)).toBe(80);
    expect(confirmedEntries(unchecked).map((e) => e.code)).toEqual(["97810", "99203"]);
  });
  it("lists the clinic defaults themselves, every key kept, when nothing is suggested", () => {
    const rows = procedureRows([], defaults);
    expect(rows.map((r) => r.entry)).toEqual(defaults);
    expect(rows[0]?.entry).not.toBe(defaults[0]);
    expect(procedureRows(undefined, [])).toEqual([]);
  });
  it("reads the clinic defaults leniently", () => {
    expect(parseDefaultCpt(JSON.stringify(defaults))).toEqual(defaults);
    expect(parseDefaultCpt(null)).toEqual([]);
    expect(parseDefaultCpt("{}")).toEqual([]);
    expect(parseDefaultCpt("oops")).toEqual([]);
  });
});

describe("row editing", () => {
  it.each([
    ["3", 3],
    ["0", 1],
    ["", 1],
    ["-2", 1],
    ["x", 1],
    ["2.7", 2],
  ])("units %j -> %i", (text, n) => expect(parseUnits(text)).toBe(n));
  it.each([
    ["80", 80],
    ["12.5", 12.5],
    ["", 0],
    ["x", 0],
  ])("fee %j -> %d", (text, n) => expect(feeFromInput(text)).toBe(n));
  it("keeps the rationale of confirmed diagnosis rows and stores [] when none is checked", () => {
    const rows = diagnosisRows([{ code: "M54.5", description: "Low back pain", rationale: "lumbar" }]);
    expect(confirmedEntries(rows)).toEqual([
      { code: "M54.5", description: "Low back pain", rationale: "lumbar" },
    ]);
    expect(JSON.stringify(confirmedEntries(rows.map((r) => ({ ...r, checked: false }))))).toBe("[]");
    expect(diagnosisRows(null)).toEqual([]);
  });
});

describe("plan proposal", () => {
  const result: DiagnosisResult = {
    patterns: [],
    safety_warnings: [],
    herbal_treatment: [
      {
        formula_name_cn: "归脾汤",
        formula_name_en: "Gui Pi Tang",
        rationale: "补益心脾",
        rationale_en: "Tonifies heart and spleen",
        modifications: "",
        composition: [
          { herb: "黄芪", herb_en: "Huang Qi", dosage: "15g" },
          { herb: "当归", dosage: "10g" },
        ],
      },
      { formula_name_cn: "second", composition: [] },
    ],
    acupuncture_treatment: [
      {
        point_name_cn: "足三里",
        point_name_en: "Zusanli",
        point_code: "ST36",
        meridian: "胃经",
        indication: "健脾",
        indication_en: "Strengthens spleen",
        technique: "补法",
      },
      { point_name_cn: "神门", meridian: "心经", indication: "" },
    ],
  };
  it("names the formula and herbs in both languages in English", () => {
    expect(formulaProposal(result, "en")).toEqual({
      name: "Gui Pi Tang (归脾汤)",
      rationale: "Tonifies heart and spleen",
      herbs: [
        { herb: "Huang Qi (黄芪)", dose: "15g" },
        { herb: "当归", dose: "10g" },
      ],
    });
    expect(formulaProposal(result, "zh")?.name).toBe("归脾汤");
    expect(formulaProposal(result, "zh")?.herbs[0]?.herb).toBe("黄芪");
  });
  it("builds points with defaults and leaves out missing sources", () => {
    expect(acupointProposal(result, "en")).toEqual({
      points: [
        {
          name: "Zusanli (足三里)",
          code: "ST36",
          laterality: "bilateral",
          technique: "needle",
          retention_min: 20,
          action: "Strengthens spleen",
          rationale: "补法",
        },
        { name: "神门", laterality: "bilateral", technique: "needle", retention_min: 20 },
      ],
    });
  });
  it("gives no proposals for a reply without suggestions", () => {
    const empty: DiagnosisResult = { patterns: [], herbal_treatment: [], safety_warnings: [] };
    expect(formulaProposal(empty, "en")).toBeNull();
    expect(acupointProposal(empty, "en")).toBeNull();
    expect(acupointProposal({ ...empty, acupuncture_treatment: [] }, "en")).toBeNull();
  });
});
