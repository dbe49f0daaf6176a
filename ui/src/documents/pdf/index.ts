export { buildSuperbillPdf } from "./superbill";
export { buildSoapNotePdf } from "./soapNote";
export { buildClinicalReportPdf, painBar } from "./clinicalReport";
export { buildAppealLetterPdf, buildPriorAuthLetterPdf, letterDate, sectionText, APPEAL_SECTIONS, PRIOR_AUTH_SECTIONS } from "./letter";
export type { AppealLetterInput, LetterInput, LetterSections } from "./letter";
export { pdfBytes, savePdfToPatientFolder } from "./save";
export { loadPdfFont, pdfFontFromBytes, PDF_FONT_URL, type PdfFont } from "./font";
export { documentFileName, money, present, providerLine, timeRange, diagnosisLine } from "./formats";
export type { BuiltPdf, ClinicalReportInput, SoapNoteInput, SuperbillInput } from "./inputs";
