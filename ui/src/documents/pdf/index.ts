export * from "./builders";
export { painBar } from "./clinicalReport";
export {
  letterDate,
  sectionText,
  APPEAL_SECTIONS,
  PRIOR_AUTH_SECTIONS,
  type LetterSections,
} from "./letterText";
export type { AppealLetterInput, LetterInput } from "./letter";
export {
  loadPdfFonts,
  pdfFontsFromBytes,
  preloadPdfFonts,
  CJK_BASE_URL,
  CJK_BLOCKS_URL,
  PDF_FONT_FILES,
  PDF_FONT_URL,
  SUBSET_WASM_URL,
  type PdfFontFiles,
  type PdfFonts,
} from "./font";
export { documentFileName, money, present, providerLine, timeRange, diagnosisLine } from "./formats";
export type { BuiltPdf, ClinicalReportInput, SoapNoteInput, SuperbillInput } from "./inputs";
