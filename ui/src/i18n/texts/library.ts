import type { Texts } from "./types";

// The acupoints page. Its heading, form and status lines read the same in both languages (its trail too);
// only the field labels have a Chinese form.
export const acupoints = {
  "acupoints.crumbKnowledge": ["知识", "知识"],
  "acupoints.crumbPage": ["穴位", "穴位"],
  "acupoints.heading": ["Acupoints / 穴位", "Acupoints / 穴位"],
  "acupoints.searchPlaceholder": ["Search by name / pinyin / code...", "Search by name / pinyin / code..."],
  "acupoints.search": ["Search", "Search"],
  "acupoints.allMeridians": ["All meridians", "All meridians"],
  "acupoints.loading": ["Loading...", "Loading..."],
  "acupoints.noResults": ["No results", "No results"],
  "acupoints.searchFailed": ["Search failed", "Search failed"],
  "acupoints.label.location": ["Location: ", "定位："],
  "acupoints.label.indications": ["Indications: ", "主治："],
  "acupoints.label.actions": ["Actions: ", "功效："],
  "acupoints.label.depth": ["Needling depth: ", "针深："],
  "acupoints.label.technique": ["Technique: ", "刺法："],
  "acupoints.label.moxibustion": ["Moxibustion: ", "灸法："],
  "acupoints.label.combinations": ["Combinations: ", "配穴："],
  "acupoints.label.anatomy": ["Anatomy: ", "解剖："],
  "acupoints.label.contraindications": ["Contraindications: ", "禁忌："],
} satisfies Texts;
