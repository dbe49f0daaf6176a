// The part of the documents that needs jsPDF: the page loads it when a PDF is built, not at start.
export { buildSuperbillPdf } from "./superbill";
export { buildSoapNotePdf } from "./soapNote";
export { buildClinicalReportPdf } from "./clinicalReport";
export { buildAppealLetterPdf, buildPriorAuthLetterPdf } from "./letter";
export { pdfBytes, savePdfToPatientFolder } from "./save";
export { warmUpPdf } from "./warmUp";
