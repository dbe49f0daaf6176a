import { describe, expect, it } from "vitest";
import { testFonts } from "../test/poppler";
import { Setter } from "./setting";

const fonts = await testFonts();
const setter = new Setter(fonts);
const faceName = (face: unknown) =>
  face === null ? "Helvetica" : ((face as { name: string }).name.split("+")[1] ?? "");
const runs = (line: string, style: "normal" | "bold" = "normal") =>
  setter.runs(line, style).map((r) => [faceName(r.face), r.text]);

describe("setting a line", () => {
  it.each([
    [
      "a word with a letter Helvetica lacks is set wholly in the Latin face",
      "Patient: Nguyễn Thị Lan",
      [
        ["Helvetica", "Patient: "],
        ["LiberationSans", "Nguyễn"],
        ["Helvetica", " "],
        ["LiberationSans", "Thị"],
        ["Helvetica", " Lan"],
      ],
    ],
    [
      "Latin beside Chinese stays in Helvetica",
      "Jade Harbor 玉港",
      [
        ["Helvetica", "Jade Harbor "],
        ["WenQuanYiZenHei", "玉港"],
      ],
    ],
    [
      "Hebrew is drawn right to left",
      "Patient: שרה",
      [
        ["Helvetica", "Patient: "],
        ["LiberationSans", "הרש"],
      ],
    ],
    [
      "a pictograph prints as the mark",
      "王 😀",
      [
        ["WenQuanYiZenHei", "王"],
        ["Helvetica", " "],
        ["LiberationSans", "□"],
      ],
    ],
  ])("%s", (_, line, expected) => expect(runs(line)).toEqual(expected));

  it("joins Arabic into its contextual forms and lam-alef, then draws it right to left", () => {
    // سلام: seen final meem, alef after lam as the lam-alef ligature, initial seen; left to right.
    expect(runs("سلام")).toEqual([["NotoSansArabic", "\ufee1\ufefc\ufeb3"]]);
    expect(runs("سلام", "bold")).toEqual([["NotoSansArabic-Bold", "\ufee1\ufefc\ufeb3"]]);
  });

  it("measures Helvetica with its AFM widths, not jsPDF's rounded ones", () => {
    expect(setter.width("a", "normal")).toBe(0.556);
    expect(setter.width("m", "bold")).toBe(0.889);
  });
});
