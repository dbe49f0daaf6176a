import { describe, expect, it } from "vitest";
import { detailTabs } from "./fields";
import { displayNames, lookupName, pickEntry } from "./lookup";

describe("lookupName", () => {
  it.each([
    ["Huang Qi (黄芪)", "黄芪"],
    ["黄芪", "黄芪"],
    ["Astragalus（黄芪）", "黄芪"],
    ["Mixed (黄芪）", "黄芪"],
    ["Empty () then (当归)", "当归"],
    ["Zusanli (足三里) (ST36)", "足三里"],
    ["unclosed (黄芪", "unclosed (黄芪"],
    ["", ""],
  ])("%j -> %j", (name, lookup) => expect(lookupName(name)).toBe(lookup));
});

describe("pickEntry", () => {
  const e = (id: number, name_cn: string) => ({ id, name_cn });
  it("finds the base formula by prefix even when another comes first", () => {
    const reply = [e(1, "六味地黄丸"), e(2, "归脾汤")];
    expect(pickEntry("formula", reply, "归脾汤加减")?.id).toBe(2);
  });
  it("matches herbs and points by equal name, else takes the first", () => {
    const reply = [e(1, "黄芪皮"), e(2, "黄芪")];
    expect(pickEntry("herb", reply, "黄芪")?.id).toBe(2);
    expect(pickEntry("acupoint", [e(1, "合谷"), e(2, "足三里")], "足三里")?.id).toBe(2);
    expect(pickEntry("acupoint", [e(1, "合谷"), e(2, "太冲")], "足三里")?.id).toBe(1);
    expect(pickEntry("herb", [e(1, "黄芪皮")], "黄芪")?.id).toBe(1);
  });
  it("does not treat a herb name prefix as a match, nor an empty formula name", () => {
    expect(pickEntry("herb", [e(1, "x"), e(2, "黄")], "黄芪")?.id).toBe(1);
    expect(pickEntry("formula", [e(1, ""), e(2, "归脾汤")], "归脾汤")?.id).toBe(2);
  });
  it("gives nothing for an empty reply", () => expect(pickEntry("herb", [], "黄芪")).toBeNull());
});

describe("displayNames", () => {
  it.each([
    ["en", { name_cn: "黄芪", name_en: "Astragalus" }, { main: "Astragalus", second: "黄芪" }],
    ["en", { name_cn: "黄芪", name_en: "" }, { main: "黄芪", second: "" }],
    ["zh", { name_cn: "黄芪", name_en: "Astragalus" }, { main: "黄芪", second: "Astragalus" }],
    ["zh", { name_cn: "黄芪" }, { main: "黄芪", second: "" }],
  ])("%s %j", (locale, entry, names) => expect(displayNames(locale, entry)).toEqual(names));
});

describe("detailTabs", () => {
  const labels = (tab: { fields: { label: string }[] } | undefined) => tab?.fields.map((f) => f.label);
  it("shows an acupoint's Chinese fields in English when it has no English twins", () => {
    const tabs = detailTabs(
      "acupoint",
      { id: 1, name_cn: "足三里", code: "ST36", location_desc: "膝下三寸", actions: ["健脾"] },
      "en",
    );
    expect(tabs[0]?.fields).toEqual([
      { kind: "text", label: "detail.code", text: "ST36" },
      { kind: "text", label: "detail.location", text: "膝下三寸" },
      { kind: "chips", label: "detail.actions", chips: ["健脾"] },
    ]);
  });
  it("falls back to Chinese actions when actions_en is empty, and drops a location whose twin is empty", () => {
    const entry = {
      id: 1,
      name_cn: "足三里",
      location_desc: "膝下三寸",
      location_desc_en: "",
      actions: ["健脾"],
      actions_en: [],
    };
    const first = detailTabs("acupoint", entry, "en")[0];
    expect(labels(first)).toEqual(["detail.actions"]);
    expect(first?.fields[0]).toEqual({ kind: "chips", label: "detail.actions", chips: ["健脾"] });
    expect(labels(detailTabs("acupoint", entry, "zh")[0])).toEqual(["detail.location", "detail.actions"]);
  });
  it("shows a formula's and a point's English twins in English and the Chinese where a twin is missing", () => {
    const formula = {
      id: 1,
      name_cn: "小柴胡汤",
      composition: [
        { herb: "柴胡", herb_en: "Chai Hu", dosage: "24 g" },
        { herb: "黄芩", dosage: "9 g" },
      ],
      symptoms: ["口苦"],
      symptoms_en: ["Bitter taste"],
      modifications: { 加芍药: "腹痛" },
      modifications_en: { "Add Shao Yao": "abdominal pain" },
      related_formulas: ["大柴胡汤"],
      related_formulas_en: ["Major Bupleurum Decoction"],
      dosage_form: "汤剂",
      dosage_form_en: "Decoction",
      preparation: "水煎服",
    };
    const [first, second, third] = detailTabs("formula", formula, "en");
    expect(first?.fields).toEqual([
      { kind: "chips", label: "detail.composition", chips: ["Chai Hu 24 g", "黄芩 9 g"] },
    ]);
    expect(second?.fields).toEqual([
      { kind: "chips", label: "detail.symptoms", chips: ["Bitter taste"] },
      { kind: "lines", label: "detail.modifications", lines: [["Add Shao Yao", "abdominal pain"]] },
      { kind: "chips", label: "detail.relatedFormulas", chips: ["Major Bupleurum Decoction"] },
    ]);
    expect(third?.fields).toEqual([
      { kind: "text", label: "detail.dosageForm", text: "Decoction" },
      { kind: "text", label: "detail.preparation", text: "水煎服" },
    ]);
    expect(detailTabs("formula", formula, "zh")[0]?.fields[0]).toEqual({
      kind: "chips",
      label: "detail.composition",
      chips: ["柴胡 24 g", "黄芩 9 g"],
    });

    const point = {
      id: "LU1",
      name_cn: "中府",
      needling_depth: "0.5–0.8 寸",
      needling_depth_en: "0.5–0.8 cun",
      moxibustion: "可灸",
      moxibustion_en: "",
      combinations: ["尺泽"],
      combinations_en: ["Chize (LU5)"],
    };
    expect(detailTabs("acupoint", point, "en")[1]?.fields).toEqual([
      { kind: "text", label: "detail.needlingDepth", text: "0.5–0.8 cun" },
      { kind: "text", label: "detail.moxibustion", text: "可灸" },
      { kind: "chips", label: "detail.combinations", chips: ["Chize (LU5)"] },
    ]);
  });
  it("shows formula modifications only with keys, and composition as herb and dose", () => {
    const tabs = detailTabs(
      "formula",
      {
        id: 1,
        name_cn: "归脾汤",
        composition: [{ herb: "黄芪", dosage: "15g" }],
        modifications: {},
        symptoms: "心悸",
      },
      "zh",
    );
    expect(tabs.map((t) => t.label)).toEqual(["detail.tabOverview", "detail.tabClinical", "detail.tabUsage"]);
    expect(tabs[0]?.fields).toEqual([{ kind: "chips", label: "detail.composition", chips: ["黄芪 15g"] }]);
    expect(tabs[1]?.fields).toEqual([{ kind: "chips", label: "detail.symptoms", chips: ["心悸"] }]);
    const withMods = detailTabs(
      "formula",
      { id: 1, name_cn: "x", modifications: { 失眠: "加酸枣仁" }, composition: "bad" },
      "zh",
    );
    expect(withMods[0]?.fields).toEqual([]);
    expect(withMods[1]?.fields).toEqual([
      { kind: "lines", label: "detail.modifications", lines: [["失眠", "加酸枣仁"]] },
    ]);
  });
  it("leaves a herb tab blank when all its fields are empty", () => {
    const tabs = detailTabs(
      "herb",
      { id: 1, name_cn: "黄芪", properties: "甘，微温", contraindications: "" },
      "en",
    );
    expect(labels(tabs[0])).toEqual(["detail.properties"]);
    expect(tabs[2]?.fields).toEqual([]);
  });
});
