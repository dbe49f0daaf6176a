import type { ClinicProfile, Patient, Visit } from "../../host";
import type { CptCode, DiagnosisResult, Icd10Code } from "../types";

export interface SuperbillInput {
  visit: Visit;
  patient: Patient;
  clinic: ClinicProfile | null;
  icd10Codes: Icd10Code[];
  cptCodes: CptCode[];
  treatmentStart: string;
  treatmentEnd: string;
  /** Set when another visit of the patient has the same date, so the two files keep apart. */
  fileTag?: string;
}

export interface SoapNoteInput extends SuperbillInput {
  soapS: string;
  soapO: string;
  soapA: string;
  soapP: string;
  painPre?: number | null;
  painPost?: number | null;
}

export interface ClinicalReportInput extends SoapNoteInput {
  diag: DiagnosisResult | null;
  visitHistory: Visit[];
}

export interface BuiltPdf {
  doc: import("jspdf").jsPDF;
  filename: string;
}
