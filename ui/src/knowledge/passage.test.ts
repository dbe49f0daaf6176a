import { describe, expect, it } from "vitest";
import { cutPassage, normalisePassage, relevance } from "./passage";

describe("normalisePassage", () => {
  it.each([
    ["  黄帝问曰：  \r\n\n   余闻上古之人，\n\t春秋皆度百岁  ", "黄帝问曰：余闻上古之人，春秋皆度百岁"],
    [
      "Wind is the chief\n  of the hundred diseases;\n\n cold  and\twind",
      "Wind is the chief of the hundred diseases; cold and wind",
    ],
    ["cold\nwind", "cold wind"],
    ["太阳病，\nheadache and\n恶寒", "太阳病， headache and 恶寒"],
    ["太阳病\n发热", "太阳病发热"],
    ["\n \n", ""],
  ])("%j", (passage, shown) => expect(normalisePassage(passage)).toBe(shown));
});

describe("cutPassage", () => {
  it("keeps 200 characters and marks a longer passage", () => {
    expect(cutPassage("经".repeat(250))).toBe(`${"经".repeat(200)}...`);
    expect(cutPassage("经".repeat(200))).toBe("经".repeat(200));
  });
});

describe("relevance", () => {
  it.each([
    [0.873, "87.3%", "87%"],
    [1, "100%", "100%"],
    [0.005, "0.5%", "1%"],
    [undefined, "0%", "0%"],
  ])("%s fills %s and reads %s", (score, width, label) => expect(relevance(score)).toEqual({ width, label }));
});
