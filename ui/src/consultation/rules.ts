// Pure rules of the consultation intake: findings documents, the diagnosis request, the new visit and the
// prefill from the newest prior visit.
import { parseDateKey } from "../lib/dates";
import { isObject, readJson } from "../lib/json";
import { parseDob } from "../records";
import { byLocale } from "./language";
import {
  POSITION_KEYS,
  ZONE_KEYS,
  type ConsultPatient,
  type DiagnosisRequest,
  type PulseFindings,
  type PulseSelection,
  type TongueFindings,
  type TongueSelection,
  type ZoneMarks,
} from "./types";
import { failureText } from "../lib/failureText";
// The appointment a consultation books starts from the same slot a plan's sessions get.
import { DEFAULT_SESSION_MIN, DEFAULT_SESSION_TIME, lengthFromInput } from "../lib/sessionDefaults";

export const MOISTURE_START = 50;

export function moistureFromSlider(value: number): string {
  if (value < 35) return "燥";
  if (value > 65) return "润";
  return "适中";
}

/** Where a stored moisture puts the slider; null keeps the slider where it is. */
export function sliderForMoisture(moisture: string): number | null {
  if (moisture === "润") return 80;
  if (moisture === "燥") return 20;
  return null;
}

export function togglePulseQuality(stored: string, value: string): string {
  const parts = stored === "" ? [] : stored.split(",");
  const next = parts.includes(value) ? parts.filter((p) => p !== value) : [...parts, value];
  return next.join(",");
}

export function hasQuality(stored: string, value: string): boolean {
  return stored !== "" && stored.split(",").includes(value);
}

/** Appointment length from the number field, in the slot's whole minutes. */
export function slotLength(text: string): number {
  return lengthFromInput(text, "whole");
}

/** A cleared time field means the generator's default time, never an empty time. */
export function effectiveTime(time: string): string {
  return time.trim() === "" ? DEFAULT_SESSION_TIME : time;
}

/** Age in whole years on a local calendar date: the birthday itself counts. */
export function ageOn(dob: string | null | undefined, todayKey: string): number | null {
  const born = parseDob(dob);
  const today = parseDateKey(todayKey);
  if (!born || !today) return null;
  let age = today.year - born.year;
  if (today.month < born.month || (today.month === born.month && today.day < born.day)) age -= 1;
  return age >= 0 ? age : null;
}

export function splitAllergies(text: string | null | undefined): string[] {
  return (text ?? "")
    .split(",")
    .map((part) => part.trim())
    .filter((part) => part !== "");
}

export function emptyZones(): ZoneMarks {
  return { tip: "", center: "", root: "", sides: "" };
}

export function emptyPositions(): Record<string, string> {
  return Object.fromEntries(POSITION_KEYS.map((key) => [key, ""]));
}

export interface IntakeValues {
  chiefComplaint: string;
  symptoms: string[];
  tongue: TongueSelection;
  zones: ZoneMarks;
  hasPhoto: boolean;
  pulse: PulseSelection;
  positions: Record<string, string>;
  duration: string;
  pastHistory: string;
  pregnant: boolean;
}

function nonEmpty<T extends object>(source: T, keys: readonly (keyof T)[]): Partial<T> {
  const out: Partial<T> = {};
  for (const key of keys) if (source[key]) out[key] = source[key];
  return out;
}

export function buildDiagnosisRequest(
  v: IntakeValues,
  patient: ConsultPatient | null,
  todayKey: string,
): DiagnosisRequest {
  const marked = ZONE_KEYS.filter((key) => v.zones[key] === "abnormal");
  const tongue: DiagnosisRequest["tongue"] = nonEmpty(v.tongue, ["color", "coating", "shape", "moisture"]);
  if (marked.length > 0) tongue.abnormal_zones = marked.join(",");
  const allergies = patient ? splitAllergies(patient.allergies) : [];
  const age = patient ? ageOn(patient.dob, todayKey) : null;
  // Built key by key so the JSON keeps the order of the request table.
  const request: DiagnosisRequest = {
    chief_complaint: v.chiefComplaint,
    symptoms: [...v.symptoms],
    tongue,
    pulse: nonEmpty(v.pulse, ["rate", "quality"]),
    ...(v.duration ? { duration: v.duration } : {}),
    ...(v.pastHistory ? { patient_history: v.pastHistory } : {}),
    ...(allergies.length > 0 ? { allergies } : {}),
    is_pregnant: v.pregnant,
    ...(patient?.gender ? { gender: patient.gender } : {}),
    ...(age !== null ? { age } : {}),
  };
  return request;
}

export function buildTongueFindings(v: IntakeValues): TongueFindings {
  return {
    color: v.tongue.color,
    coating: v.tongue.coating,
    shape: v.tongue.shape,
    moisture: v.tongue.moisture,
    zones: { tip: v.zones.tip, center: v.zones.center, root: v.zones.root, sides: v.zones.sides },
    has_photo: v.hasPhoto,
  };
}

export function buildPulseFindings(v: IntakeValues): PulseFindings {
  const positions: Record<string, string> = {};
  for (const key of POSITION_KEYS) positions[key] = v.positions[key] ?? "";
  return { rate: v.pulse.rate, quality: v.pulse.quality, positions };
}

export interface SlotValues {
  date: string;
  time: string;
  durationMin: number;
}

export interface VisitCreateRecord {
  patient_id: string;
  date: string;
  time: string;
  duration_min: number;
  chief_complaint: string;
  symptoms: string;
  tongue: string;
  pulse: string;
  pain_scale_pre?: number;
  insurer_id?: string;
  insurance_plan_id?: string;
}

export function buildVisitCreate(
  patientId: string,
  slot: SlotValues,
  v: IntakeValues,
  pain: number | null,
  insurerId: string,
  planId: string,
): VisitCreateRecord {
  const record: VisitCreateRecord = {
    patient_id: patientId,
    date: slot.date,
    time: effectiveTime(slot.time),
    duration_min: slot.durationMin >= 1 ? slot.durationMin : DEFAULT_SESSION_MIN,
    chief_complaint: v.chiefComplaint,
    symptoms: JSON.stringify(v.symptoms),
    tongue: JSON.stringify(buildTongueFindings(v)),
    pulse: JSON.stringify(buildPulseFindings(v)),
  };
  if (pain !== null) record.pain_scale_pre = pain;
  if (insurerId) record.insurer_id = insurerId;
  if (planId) record.insurance_plan_id = planId;
  return record;
}

/** What a prior visit offers the new consultation; a field is absent when the visit has nothing for it. */
export interface Prefill {
  time?: string;
  durationMin?: number;
  chiefComplaint?: string;
  symptoms?: string[];
  tongue?: TongueSelection;
  slider?: number;
  pulse?: PulseSelection;
}

export interface PriorVisit {
  date: string;
  time?: string | null;
  duration_min?: number | null;
  chief_complaint?: string | null;
  symptoms?: string | null;
  tongue?: string | null;
  pulse?: string | null;
  diagnosis?: string | null;
}

function textOf(record: Record<string, unknown>, key: string): string {
  const value = record[key];
  return typeof value === "string" ? value : "";
}

function asRecord(value: unknown): Record<string, unknown> | null {
  return isObject(value) ? value : null;
}

/** Reads the prefill from a prior visit; an unparseable document is skipped on its own. */
export function prefillFromVisit(visit: PriorVisit): Prefill {
  const prefill: Prefill = {};
  if (visit.time) prefill.time = visit.time;
  if (visit.duration_min) prefill.durationMin = visit.duration_min;
  if (visit.chief_complaint) prefill.chiefComplaint = visit.chief_complaint;
  const symptoms = readJson(visit.symptoms);
  if (Array.isArray(symptoms)) prefill.symptoms = symptoms.filter((s): s is string => typeof s === "string");
  const tongue = asRecord(readJson(visit.tongue));
  if (tongue) {
    prefill.tongue = {
      color: textOf(tongue, "color"),
      coating: textOf(tongue, "coating"),
      shape: textOf(tongue, "shape"),
      moisture: textOf(tongue, "moisture"),
    };
    const slider = sliderForMoisture(prefill.tongue.moisture);
    if (slider !== null) prefill.slider = slider;
  }
  const pulse = asRecord(readJson(visit.pulse));
  if (pulse) prefill.pulse = { rate: textOf(pulse, "rate"), quality: textOf(pulse, "quality") };
  return prefill;
}

/** The prior diagnosis as lines "pattern: explanation", or the stored text when it yields none. */
export function priorDiagnosisText(stored: string, locale: string): string {
  const parsed = asRecord(readJson(stored));
  const patterns = parsed && Array.isArray(parsed.patterns) ? parsed.patterns : [];
  const lines = patterns
    .map(asRecord)
    .filter((p): p is Record<string, unknown> => p !== null)
    .map(
      (p) =>
        `${byLocale(locale, textOf(p, "pattern_name_cn"), textOf(p, "pattern_name_en"))}: ${byLocale(
          locale,
          textOf(p, "explanation"),
          textOf(p, "explanation_en"),
        )}`,
    );
  return lines.length > 0 ? lines.join("\n") : stored;
}

/** The summary row of the complaint: its first 80 characters, "..." when longer. */
export function complaintSummary(text: string): string {
  const chars = Array.from(text);
  return chars.length > 80 ? `${chars.slice(0, 80).join("")}...` : text;
}

/** Status 502 of the diagnosis call is the service's own AI failure; other failures show their message. */
// A host command rejects with plain text, which carries no error object: that gives "Diagnosis failed" too.
export function diagnosisErrorText(error: unknown, aiErrorText: string): string {
  if (error === null || typeof error !== "object") return "Diagnosis failed";
  if ((error as { status?: unknown }).status === 502) return aiErrorText;
  return failureText(error, "Diagnosis failed");
}
