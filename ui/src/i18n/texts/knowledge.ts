import type { Texts } from "./types";

export const herb = {
  "herb.pageTitle": ["Herbs", "本草"],
  "herb.searchPlaceholder": ["Search by name or pinyin…", "按名称或拼音搜索…"],
  "herb.search": ["Search", "搜索"],
  "herb.loading": ["Loading…", "加载中…"],
  "herb.noResults": ["No results", "暂无结果"],
  "herb.properties": ["Properties", "性味"],
  "herb.functions": ["Functions", "功效"],
  "herb.dosage": ["Dosage", "用量"],
  "herb.compatibility": ["Compatibility", "配伍"],
  "herb.processing": ["Processing", "炮制"],
  "herb.symptomCorrespondence": ["Indications", "药证"],
  "herb.sourceRegion": ["Source region", "道地产区"],
  "herb.authentication": ["Authentication", "真伪鉴别"],
  "herb.contraindications": ["Contraindications", "禁忌"],
} satisfies Texts;

export const formula = {
  "formula.pageTitle": ["Formulas", "方剂"],
  "formula.searchPlaceholder": ["Search by name or pinyin…", "按名称或拼音搜索…"],
  "formula.search": ["Search", "搜索"],
  "formula.loading": ["Loading…", "加载中…"],
  "formula.noResults": ["No results", "暂无结果"],
  "formula.tabBrowse": ["Browse", "浏览"],
  "formula.tabCompare": ["Compare", "比较"],
  "formula.formulaA": ["Formula A", "方剂 A"],
  "formula.formulaB": ["Formula B", "方剂 B"],
  "formula.formulaAPlaceholder": ["e.g. Xiao Chai Hu Tang", "例：小柴胡汤"],
  "formula.formulaBPlaceholder": ["e.g. Da Chai Hu Tang", "例：大柴胡汤"],
  "formula.compareBtn": ["Compare", "对比分析"],
  "formula.comparing": ["Comparing…", "对比分析中…"],
  "formula.compareError": ["Comparison failed", "对比分析失败"],
  "formula.keyDiff": ["Key differentiator", "核心区别"],
  "formula.indications": ["Indications", "适应症"],
  "formula.whenToUse": ["When to use", "使用场景"],
  "formula.sharedHerbs": ["Shared herbs", "共同药材"],
  "formula.similarities": ["Similarities", "相似点"],
  "formula.differences": ["Differences", "不同点"],
  "formula.actions": ["Actions", "功效"],
  "formula.pattern": ["Pattern", "证候"],
  "formula.symptoms": ["Symptoms", "症状"],
  "formula.mainIndications": ["Main indications", "主治"],
  "formula.preparation": ["Preparation", "煎服法"],
  "formula.dosageForm": ["Dosage form", "剂型"],
  "formula.related": ["Related formulas", "类方"],
  "formula.contraindications": ["Contraindications", "禁忌"],
} satisfies Texts;

export const knowledge = {
  "knowledge.title": ["Knowledge", "知识库"],
  "knowledge.tabHerbs": ["Herbs", "中药"],
  "knowledge.tabFormulas": ["Formulas", "方剂"],
  "knowledge.tabAcupoints": ["Acupoints", "穴位"],
  "knowledge.tabClassics": ["Classics", "古籍"],
  "knowledge.search": ["Search", "搜索"],
  "knowledge.allMeridians": ["All meridians", "全部经络"],
  "knowledge.noResults": ["No results", "未找到结果"],
  "knowledge.examplePrefix": ["Try: ", "试试："],
} satisfies Texts;

export const classics = {
  "classics.excerpt": ["Excerpt", "原文"],
  "classics.modernInterp": ["Modern interpretation", "现代解读"],
} satisfies Texts;
