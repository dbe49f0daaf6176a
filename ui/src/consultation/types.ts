import type { DiagnosisResult } from "../records";

// What a consultation stores and sends: the findings kept in a visit and the diagnosis request; the reply
// is a stored record.

export const TONGUE_COLORS = [
  { value: "淡红", swatch: "#e8a0a0" },
  { value: "红", swatch: "#d04040" },
  { value: "深红", swatch: "#8b1a1a" },
  { value: "紫", swatch: "#7b2d8b" },
  { value: "淡白", swatch: "#f0d0d0" },
] as const;

export const TONGUE_COATINGS = [
  { value: "薄白", glyph: "░" },
  { value: "白厚", glyph: "▓" },
  { value: "黄", glyph: "▒" },
  { value: "黄厚", glyph: "█" },
  { value: "灰黑", glyph: "▪" },
  { value: "无苔", glyph: "○" },
] as const;

export const TONGUE_SHAPES = ["正常", "胖大", "瘦薄", "齿痕", "裂纹", "歪斜"] as const;

export const PULSE_QUALITIES = [
  "浮",
  "沉",
  "迟",
  "数",
  "虚",
  "实",
  "滑",
  "涩",
  "弦",
  "紧",
  "洪",
  "细",
  "濡",
  "弱",
  "微",
  "代",
] as const;

export const PULSE_POSITIONS = ["寸", "关", "尺"] as const;
export const HANDS = ["left", "right"] as const;
export type Hand = (typeof HANDS)[number];

export const ZONE_KEYS = ["tip", "center", "root", "sides"] as const;
export type ZoneKey = (typeof ZONE_KEYS)[number];
export type ZoneMarks = Record<ZoneKey, "" | "abnormal">;

export const POSITION_KEYS = HANDS.flatMap((hand) => PULSE_POSITIONS.map((pos) => `${hand}-${pos}`));

export interface TongueSelection {
  color: string;
  coating: string;
  shape: string;
  moisture: string;
}

export interface TongueFindings extends TongueSelection {
  zones: ZoneMarks;
  has_photo: boolean;
}

export interface PulseSelection {
  rate: string;
  quality: string;
}

export interface PulseFindings extends PulseSelection {
  positions: Record<string, string>;
}

export interface DiagnosisRequest {
  chief_complaint: string;
  symptoms: string[];
  tongue: Partial<TongueSelection> & { abnormal_zones?: string };
  pulse: Partial<PulseSelection>;
  duration?: string;
  patient_history?: string;
  allergies?: string[];
  is_pregnant: boolean;
  gender?: string;
  age?: number;
}

export type {
  AcupunctureSuggestion,
  Citation,
  CompositionEntry,
  CptSuggestion,
  DiagnosisResult,
  HerbalSuggestion,
  Icd10Suggestion,
  PatternEntry,
  SafetyWarning,
} from "../records";

/** The patient fields the consultation reads. */
export interface ConsultPatient {
  id: string;
  name: string;
  gender?: string | null;
  constitution?: string | null;
  allergies?: string | null;
  dob?: string | null;
}

/** What the consultation hands the layout through the `lgv-diagnosis-result` window event. */
export interface DiagnosisEventDetail {
  result: DiagnosisResult | null;
  saved: boolean;
  patient: ConsultPatient | null;
  visitId: string | null;
  visitTime: string;
  visitDurationMin: number;
}

export const DIAGNOSIS_EVENT = "lgv-diagnosis-result";
