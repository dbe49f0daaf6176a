import type { Pair, Texts } from "./types";

// Texts the screens used to write inline. A pair made by `same` reads alike in both languages on purpose:
// the screen fixes that wording (a Chinese page title, an English insurance term or claim-file message).
const same = (text: string): Pair => [text, text];

export const analytics = {
  "analytics.title": same("病案洞察"),
  "analytics.subtitle": same("Case Analytics Dashboard"),
  "analytics.loading": same("Loading..."),
  "analytics.loadFailed": same("Failed to load analytics"),
  "analytics.noData": same("暂无数据"),
  "analytics.totalVisits": same("总就诊次数"),
  "analytics.monthVisits": same("本月就诊"),
  "analytics.totalPatients": same("患者总数"),
  "analytics.topFormulas": same("常用方剂 Top 5"),
  "analytics.formulaShare": same("{n}次 ({percent}%)"),
  "analytics.topPatterns": same("高频证型"),
  "analytics.monthlyTrend": same("月度趋势"),
} satisfies Texts;

export const home = {
  "home.welcome": same("欢迎回来"),
  "home.tagline": same("数字诊室 · AI辅助中医临床决策"),
} satisfies Texts;

export const classicsPage = {
  "classicsPage.crumb": same("古籍"),
  "classicsPage.title": same("古籍语义检索"),
  "classicsPage.subtitle": same("Classical Text Semantic Search · 689 Texts"),
  "classicsPage.placeholder": same("搜索689部经典古籍..."),
  "classicsPage.search": same("搜索"),
  "classicsPage.searching": same("搜索中..."),
  "classicsPage.noResults": same("未找到相关结果"),
  "classicsPage.failed": same("搜索失败，请稍后重试"),
  "classicsPage.modernReading": same("现代解读："),
} satisfies Texts;

export const screen = {
  // Sign-in guard and sign-in page.
  "screen.loading": same("Loading..."),
  "screen.tagline": ["Classical Diagnosis, AI-assisted", "融合传统辨证与现代智能"],
  "screen.showPassword": same("Show password"),
  "screen.hidePassword": same("Hide password"),
  "screen.notLoggedIn": same("Not logged in"),
  "screen.breadcrumb": same("breadcrumb"),
  // Claims: the claim file's own messages stay English, as the file is.
  "screen.missingPatientId": same("Missing patient ID"),
  "screen.icd10": same("ICD-10"),
  "screen.cpt": same("CPT"),
  "screen.claimNeedsDiagnosis": same("At least one ICD-10 diagnosis code is required"),
  "screen.claimNeedsProcedure": same("At least one CPT procedure code is required"),
  "screen.claimLine": same("x{units} · ${amount}"),
  // Billing codes confirmed after a diagnosis.
  "screen.noIcd10": same("No ICD-10 codes suggested"),
  "screen.noCpt": same("No CPT codes"),
  "screen.units": same("Units:"),
  "screen.codeUnits": same("{code} units"),
  "screen.codeFee": same("{code} fee"),
  "screen.priorDiagnosis": same("Prior diagnosis"),
  "screen.tongue": same("tongue"),
  "screen.dry": same("Dry"),
  "screen.moist": same("Moist"),
  // Letters.
  "screen.visitOrPatientNotFound": same("Visit or patient not found"),
  "screen.frequencyPlaceholder": same("e.g. 2x/week for 6 weeks"),
  "screen.datePlaceholder": same("YYYY-MM-DD"),
  "screen.claimRefPlaceholder": same("e.g. CLM-2025-12345"),
  "screen.denialPlaceholder": ["Enter the reason stated on the denial letter...", "输入拒赔信上的理由..."],
  "screen.letterEmpty": ["Letter preview will appear here after generation", "生成后信函预览将显示在此处"],
  // Superbill editors: the superbill is an English insurance form.
  "screen.visitInformation": same("Visit Information"),
  "screen.dateOfService": same("Date of Service"),
  "screen.icdCode": same("ICD-10 code {n}"),
  "screen.icdDescription": same("ICD-10 description {n}"),
  "screen.removeIcd": same("Remove ICD-10 code {n}"),
  "screen.cptCode": same("CPT code {n}"),
  "screen.cptDescription": same("CPT description {n}"),
  "screen.cptUnits": same("CPT units {n}"),
  "screen.cptFee": same("CPT fee {n}"),
  "screen.removeCpt": same("Remove CPT code {n}"),
  // Patients and plans.
  "screen.clickForDetails": same("Click for details"),
  "screen.age": same("Age"),
  "screen.prevMonth": same("prev month"),
  "screen.nextMonth": same("next month"),
  "screen.previous": same("previous"),
  "screen.next": same("next"),
  "screen.legendAcupuncture": ["Acupuncture", "针灸"],
  "screen.legendHerbs": ["Herbs", "草药"],
  "screen.legendDone": ["Done", "已完成"],
  "screen.viewDetails": ["View details", "查看详情"],
  "screen.viewFormulaDetails": ["View formula details", "查看方剂详情"],
  "screen.pointPlaceholder": same("ST36"),
  "screen.dosePlaceholder": same("10g"),
  "screen.rolePlaceholder": ["role", "君"],
  "screen.role": ["Role", "君臣佐使"],
  "screen.lateralityLeft": ["L", "左"],
  "screen.lateralityRight": ["R", "右"],
  "screen.lateralityBilateral": ["Bi", "双"],
  "screen.techniqueNeedle": ["Needle", "针"],
  "screen.techniqueMoxa": ["Moxa", "灸"],
  "screen.techniqueCupping": ["Cup", "罐"],
  "screen.techniqueElectro": ["Electro", "电针"],
  "screen.techniquePressure": ["Pressure", "按压"],
  "screen.dotAcupuncture": ["Acu", "针灸"],
  "screen.dotHerb": ["Herb", "换方"],
  "screen.dotDone": ["done", "已完成"],
  // Library headings: the page's name, then or after its Chinese name.
  "screen.herbHeading": ["{title} / 本草", "本草 / {title}"],
  "screen.formulaHeading": ["{title} / 方剂", "方剂 / {title}"],
  // The organs drawn on the tongue's zones.
  "screen.organTip": ["Heart/Lung", "心/肺"],
  "screen.organCenter": ["Spleen/Stomach", "脾/胃"],
  "screen.organRoot": ["Kidney", "肾"],
  "screen.organSides": ["Liver", "肝"],
} satisfies Texts;
