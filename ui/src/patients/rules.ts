// Pure rules of the patient list and form: ages, day labels, next sessions, filtering and the record sent.
import { daysBetween } from "../lib/dates";
import {
  ADDRESS_KEYS,
  CONTACT_KEYS,
  HISTORY_KEYS,
  parseDob,
  personName,
  readFieldGroup,
  writeFieldGroup,
} from "../records";

export interface PatientSummary {
  id: string;
  name: string;
  dob?: string | null;
}

export interface SessionSummary {
  patient_id: string;
  kind: string;
  scheduled_date: string;
  completed_at: string | null;
}

export type PatientFilter = "all" | "upcoming" | "archived";

export { parseDob };

const YEAR_MS = 365.25 * 24 * 60 * 60 * 1000;

/** Age shown in the patient list: time since midnight UTC of the birth day over 365.25-day years. */
export function listAge(dob: string | null | undefined, now: Date = new Date()): number | null {
  const date = parseDob(dob);
  if (!date) return null;
  const born = Date.UTC(date.year, date.month - 1, date.day);
  const age = Math.floor((now.getTime() - born) / YEAR_MS);
  return age >= 0 ? age : null;
}

export interface DayLabel {
  key: "patient.todayApt" | "patient.tomorrowApt" | "patient.inDays" | "patient.inWeeks" | "patient.overdue";
  n?: number;
}

/** The chip label for a session a number of calendar days away. */
export function dayLabel(dayCount: number): DayLabel {
  if (dayCount < 0) return { key: "patient.overdue", n: -dayCount };
  if (dayCount === 0) return { key: "patient.todayApt" };
  if (dayCount === 1) return { key: "patient.tomorrowApt" };
  if (dayCount < 7) return { key: "patient.inDays", n: dayCount };
  return { key: "patient.inWeeks", n: Math.floor(dayCount / 7) };
}

/** Calendar days from today to a session date (0 when the date cannot be read). */
export function dayCount(todayKey: string, scheduledDate: string): number {
  return daysBetween(todayKey, scheduledDate) ?? 0;
}

/**
 * Each patient's next open session. Sessions come in the host's order (date, untimed first, then kind), so
 * on equal dates the first one stays: an untimed herb refill wins over a timed acupuncture session.
 */
export function nextSessions<S extends SessionSummary>(sessions: readonly S[]): Map<string, S> {
  const next = new Map<string, S>();
  for (const session of sessions) {
    if (session.completed_at) continue;
    const current = next.get(session.patient_id);
    if (!current || session.scheduled_date < current.scheduled_date) next.set(session.patient_id, session);
  }
  return next;
}

/** Patients shown for a search text (case-sensitive, as typed) and a filter. */
export function visiblePatients<P extends PatientSummary>(
  patients: readonly P[],
  search: string,
  filter: PatientFilter,
  next: ReadonlyMap<string, unknown>,
): P[] {
  return patients.filter(
    (p) => (search === "" || p.name.includes(search)) && (filter !== "upcoming" || next.has(p.id)),
  );
}

/** Every text field of the patient form. */
export interface PatientFormValues {
  first_name: string;
  last_name: string;
  dob: string;
  gender: string;
  constitution: string;
  allergies: string;
  notes: string;
  phone: string;
  email: string;
  street: string;
  city: string;
  state: string;
  zip: string;
  insurance_id: string;
  insurance_plan_id: string;
  insurance_policy: string;
  insurance_group: string;
  chronic_conditions: string;
  surgeries: string;
  medications: string;
  family_history: string;
  ec_name: string;
  ec_phone: string;
  ec_relationship: string;
}

export const EMPTY_FORM: PatientFormValues = {
  first_name: "",
  last_name: "",
  dob: "",
  gender: "",
  constitution: "",
  allergies: "",
  notes: "",
  phone: "",
  email: "",
  street: "",
  city: "",
  state: "",
  zip: "",
  insurance_id: "",
  insurance_plan_id: "",
  insurance_policy: "",
  insurance_group: "",
  chronic_conditions: "",
  surgeries: "",
  medications: "",
  family_history: "",
  ec_name: "",
  ec_phone: "",
  ec_relationship: "",
};

/** The record the form sends: `name` always, every other key only when it has a value. */
export type PatientRecord = { name: string } & Partial<Record<string, string>>;

export function canSave(values: Pick<PatientFormValues, "first_name" | "last_name">): boolean {
  return values.first_name.trim() !== "" && values.last_name.trim() !== "";
}

export function buildPatientRecord(
  v: PatientFormValues,
  cards: { front?: string | null; back?: string | null } = {},
): PatientRecord {
  const address = writeFieldGroup(ADDRESS_KEYS, {
    street: v.street,
    city: v.city,
    state: v.state,
    zip: v.zip,
  });
  const history = writeFieldGroup(HISTORY_KEYS, {
    chronic_conditions: v.chronic_conditions,
    surgeries: v.surgeries,
    medications: v.medications,
    family_history: v.family_history,
  });
  const contact = writeFieldGroup(CONTACT_KEYS, {
    name: v.ec_name,
    phone: v.ec_phone,
    relationship: v.ec_relationship,
  });
  const entries: [string, string | undefined | null][] = [
    ["first_name", v.first_name],
    ["last_name", v.last_name],
    ["dob", v.dob],
    ["gender", v.gender],
    ["constitution", v.constitution],
    ["allergies", v.allergies],
    ["notes", v.notes],
    ["phone", v.phone],
    ["email", v.email],
    ["address", address],
    ["insurance_id", v.insurance_id],
    ["insurance_plan_id", v.insurance_plan_id],
    ["insurance_policy", v.insurance_policy],
    ["insurance_group", v.insurance_group],
    ["medical_history", history],
    ["emergency_contact", contact],
    ["insurance_card_front", cards.front],
    ["insurance_card_back", cards.back],
  ];
  const record: PatientRecord = { name: personName(v.first_name, v.last_name) };
  for (const [key, value] of entries) if (value) record[key] = value;
  return record;
}

/** File extension of a card photo: the part after the last ".", or "jpg" when there is none. */
export function cardExtension(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  if (dot < 0 || dot === fileName.length - 1) return "jpg";
  return fileName.slice(dot + 1);
}

export interface StoredPatientFields {
  first_name?: string | null;
  last_name?: string | null;
  dob?: string | null;
  gender?: string | null;
  constitution?: string | null;
  allergies?: string | null;
  notes?: string | null;
  phone?: string | null;
  email?: string | null;
  address?: string | null;
  insurance_id?: string | null;
  insurance_plan_id?: string | null;
  insurance_policy?: string | null;
  insurance_group?: string | null;
  medical_history?: string | null;
  emergency_contact?: string | null;
}

/** Start values of the form in edit mode; the name fields come from first and last name only. */
export function formValuesFromPatient(p: StoredPatientFields): PatientFormValues {
  const address = readFieldGroup(ADDRESS_KEYS, p.address);
  const history = readFieldGroup(HISTORY_KEYS, p.medical_history);
  const contact = readFieldGroup(CONTACT_KEYS, p.emergency_contact);
  return {
    first_name: p.first_name ?? "",
    last_name: p.last_name ?? "",
    dob: p.dob ?? "",
    gender: p.gender ?? "",
    constitution: p.constitution ?? "",
    allergies: p.allergies ?? "",
    notes: p.notes ?? "",
    phone: p.phone ?? "",
    email: p.email ?? "",
    ...address,
    insurance_id: p.insurance_id ?? "",
    insurance_plan_id: p.insurance_plan_id ?? "",
    insurance_policy: p.insurance_policy ?? "",
    insurance_group: p.insurance_group ?? "",
    ...history,
    ec_name: contact.name,
    ec_phone: contact.phone,
    ec_relationship: contact.relationship,
  };
}
