import type { Pair, Texts } from "./types";

export const consultLabels = {
  "consult.painPre": ["Pre-treatment Pain", "治疗前疼痛"],
  "consult.painPost": ["Post-treatment Pain", "治疗后疼痛"],
  "consult.noPain": ["No Pain", "无痛"],
  "consult.worstPain": ["Worst Pain", "剧痛"],
  "consult.treatmentStart": ["Treatment Start", "治疗开始"],
  "consult.treatmentEnd": ["Treatment End", "治疗结束"],
  "consult.step.chief": ["Complaint", "主诉"],
  "consult.step.symptoms": ["Symptoms", "症状"],
  "consult.step.tongue": ["Tongue", "舌象"],
  "consult.step.pulse": ["Pulse", "脉象"],
  "consult.step.history": ["History", "病史"],
  "consult.prev": ["← Back", "← 上一步"],
  "consult.next": ["Next →", "下一步 →"],
  "consult.submit": ["Submit · Analyze", "提交 · 开始辨证"],
  "consult.loading": ["Analyzing...", "辨证分析中..."],
  "consult.aiError": ["AI analysis failed. Please try again.", "AI分析失败。请重试。"],
  "consult.chief.placeholder": ["Describe the patient's primary concern...", "请描述患者的主要不适和诉求..."],
  "consult.symptoms.placeholder": ["Type a symptom, press Enter to add...", "输入症状，按回车添加..."],
  "consult.symptoms.add": ["Add", "添加"],
  "consult.tongue.color": ["Color", "舌色"],
  "consult.tongue.coating": ["Coating", "舌苔"],
  "consult.tongue.shape": ["Shape", "舌形"],
  "consult.tongue.moisture": ["Moisture", "润燥"],
  "consult.tongue.upload": ["Upload photo", "上传照片"],
  "consult.tongue.clickToMark": ["Click regions to mark abnormality", "点击区域标注异常"],
  "consult.tongue.zoneHint": [
    "Tongue map: tip → Heart/Lung · center → Spleen/Stomach · root → Kidney · sides → Liver/GB",
    "舌面分区对应脏腑：舌尖主心肺，舌中主脾胃，舌根主肾，舌边主肝胆",
  ],
  "consult.tongue.photoStored": ["Photo attached: {name}", "已选择照片：{name}"],
  "consult.tongue.removePhoto": ["Remove", "移除"],
  "consult.pulse.leftHand": ["Left hand", "左手"],
  "consult.pulse.rightHand": ["Right hand", "右手"],
  "consult.pulse.rate": ["Rate", "脉率"],
  "consult.pulse.ratePlaceholder": ["e.g. 72 bpm", "例如 72 次/分"],
  "consult.pulse.quality": ["Quality (multi-select)", "脉质 (多选)"],
  "consult.pulse.selectQuality": ["Select pulse", "选择脉象"],
  "consult.history.duration": ["Duration", "病程 / Duration"],
  "consult.history.durationPlaceholder": ["e.g. 3 days, 2 weeks, 1 month", "如：3天、2周、1月"],
  "consult.history.past": ["Past medical history", "既往史"],
  "consult.history.pastPlaceholder": [
    "Past conditions, family history, current medications...",
    "既往病史、家族史、用药史...",
  ],
  "consult.history.pregnant": ["Pregnant", "妊娠期"],
  "consult.prefill.banner": [
    "Prefilled from visit on {date} — edit to update",
    "已从 {date} 的上次就诊预填 · 可直接编辑修改",
  ],
  "consult.prefill.showPrior": ["View prior diagnosis", "查看上次诊断"],
  "consult.prefill.hidePrior": ["Hide", "收起"],
  "consult.summary.chief": ["Complaint: ", "主诉："],
  "consult.summary.symptoms": ["Symptoms: ", "症状："],
  "consult.summary.tongue": ["Tongue: ", "舌象："],
  "consult.summary.pulse": ["Pulse: ", "脉象："],
  "consult.finding.quality": ["Quality", "脉质"],
  "consult.record.pain": ["Pain: {score}/10", "疼痛：{score}/10"],
  "consult.record.painPost": ["Post-treatment pain: {score}/10", "治疗后疼痛：{score}/10"],
  "consult.record.painImproved": [
    "Pain improved from {pre}/10 to {post}/10 post-treatment.",
    "治疗后疼痛由 {pre}/10 减至 {post}/10。",
  ],
  "consult.record.pattern": ["{name} — {framework}, {confidence}%", "{name}（{framework}），{confidence}%"],
  "consult.record.patternBare": ["{name}, {confidence}%", "{name}，{confidence}%"],
  "consult.record.formula": ["Formula: {name}", "方剂：{name}"],
  "consult.record.modifications": ["Modifications: {text}", "加减：{text}"],
  "consult.record.alternative": ["Alternative suggested, not prescribed", "备选方（未开具）"],
  "consult.finding.abnormalZones": ["Abnormal zones", "异常区域"],
  "consult.schedule.title": ["Appointment slot", "预约时段"],
  "consult.schedule.date": ["Date", "日期"],
  "consult.schedule.time": ["Time", "时间"],
  "consult.schedule.duration": ["Length", "时长"],
  "consult.schedule.minutes": ["min", "分钟"],
} satisfies Texts;

// Findings are kept as Chinese terms; each term's label key is its prefix plus the term.
// The order is the order of the consultation's choice lists.
export const TONGUE_COLORS = [
  ["淡红", "Pale red"],
  ["红", "Red"],
  ["深红", "Dark red"],
  ["紫", "Purple"],
  ["淡白", "Pale"],
] as const;

export const TONGUE_COATINGS = [
  ["薄白", "Thin white"],
  ["白厚", "Thick white"],
  ["黄", "Yellow"],
  ["黄厚", "Thick yellow"],
  ["灰黑", "Grey-black"],
  ["无苔", "No coating"],
] as const;

export const TONGUE_MOISTURES = [
  ["润", "Moist"],
  ["燥", "Dry"],
  ["适中", "Normal"],
  ["滑", "Slippery"],
] as const;

/** The moisture slider's three values, each shown under its own key in the words of TONGUE_MOISTURES. */
export const MOISTURE_READOUT = {
  燥: "consult.tongue.dry",
  润: "consult.tongue.moist",
  适中: "consult.tongue.mid",
} as const;

export const TONGUE_SHAPES = [
  ["正常", "Normal"],
  ["胖大", "Swollen"],
  ["瘦薄", "Thin"],
  ["齿痕", "Teeth-marked"],
  ["裂纹", "Cracked"],
  ["歪斜", "Deviated"],
] as const;

export const PULSE_POSITIONS = [
  ["寸", "Cun"],
  ["关", "Guan"],
  ["尺", "Chi"],
] as const;

export const PULSE_QUALITIES = [
  ["浮", "Floating"],
  ["沉", "Deep"],
  ["迟", "Slow"],
  ["数", "Rapid"],
  ["虚", "Vacuous"],
  ["实", "Replete"],
  ["滑", "Slippery"],
  ["涩", "Choppy"],
  ["弦", "Wiry"],
  ["紧", "Tight"],
  ["洪", "Surging"],
  ["细", "Thin"],
  ["濡", "Soggy"],
  ["弱", "Weak"],
  ["微", "Faint"],
  ["代", "Intermittent"],
] as const;

// The consultation's pulse buttons show the English term with the stored one beside it ("Floating (浮)").
function termKeys(prefix: string, terms: readonly (readonly [string, string])[], withTerm = false): Texts {
  const out: Record<string, Pair> = {};
  for (const [term, english] of terms)
    out[prefix + term] = [withTerm ? `${english} (${term})` : english, term];
  return out;
}

const moistureEnglish = new Map<string, string>(TONGUE_MOISTURES);

export const consultTerms: Texts = {
  ...Object.fromEntries(
    Object.entries(MOISTURE_READOUT).map(([term, key]) => [key, [moistureEnglish.get(term) ?? term, term]]),
  ),
  ...termKeys("consult.tongue.color.", TONGUE_COLORS),
  ...termKeys("consult.tongue.coating.", TONGUE_COATINGS),
  ...termKeys("consult.tongue.shape.", TONGUE_SHAPES),
  ...termKeys("consult.pulse.pos.", PULSE_POSITIONS, true),
  ...termKeys("consult.pulse.q.", PULSE_QUALITIES, true),
};
