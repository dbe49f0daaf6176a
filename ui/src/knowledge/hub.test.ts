import { describe, expect, it } from "vitest";
import { hubQuery, type HubTab } from "./hub";

describe("hubQuery", () => {
  it.each<[HubTab, string, string, ReturnType<typeof hubQuery>]>([
    ["herbs", "  黄芪  ", "", { text: "黄芪", meridian: "" }],
    ["herbs", "   ", "足阳明胃经 Stomach (ST)", { text: "", meridian: "足阳明胃经 Stomach (ST)" }],
    ["acupoints", "", "LU", { text: "", meridian: "LU" }],
    ["formulas", "", "LU", null],
    ["formulas", " 四君子汤", "", { text: "四君子汤", meridian: "" }],
    ["classics", "  ", "", null],
    ["classics", "咳嗽风寒 ", "LU", { text: "咳嗽风寒", meridian: "" }],
    ["herbs", "", "", null],
  ])("%s %j %j", (tab, text, meridian, query) => expect(hubQuery(tab, text, meridian)).toEqual(query));
});
