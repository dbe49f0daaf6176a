import { useMemo, useReducer } from "react";
import { localDateKey } from "../lib/dates";
import {
  emptyPositions,
  emptyZones,
  MOISTURE_START,
  moistureFromSlider,
  togglePulseQuality,
  type IntakeValues,
  type Prefill,
} from "./rules";
import { DEFAULT_SESSION_MIN, DEFAULT_SESSION_TIME } from "../lib/sessionDefaults";
import type { Hand, PulseSelection, TongueSelection, ZoneKey, ZoneMarks } from "./types";

/** Fields the practitioner can edit that a prior visit also fills; a late prefill leaves edited ones alone. */
export type Touchable =
  | "complaint"
  | "symptoms"
  | "color"
  | "coating"
  | "shape"
  | "moisture"
  | "rate"
  | "quality"
  | "time"
  | "length";

/** Everything the practitioner enters in a consultation: the slot, the five steps' findings. */
export interface Intake {
  date: string;
  time: string;
  lengthText: string;
  pain: number | null;
  insurerId: string;
  planId: string;
  complaint: string;
  symptoms: string[];
  tongue: TongueSelection;
  zones: ZoneMarks;
  slider: number;
  photo: { name: string; preview: string } | null;
  pulse: PulseSelection;
  hand: Hand;
  positions: Record<string, string>;
  duration: string;
  past: string;
  pregnant: boolean;
  touched: ReadonlySet<Touchable>;
  /** Whether a prior visit's findings were taken over. */
  prefilled: boolean;
}

type Plain = "date" | "pain" | "planId" | "photo" | "hand" | "duration" | "past" | "pregnant";

type Action =
  | { [K in Plain]: { type: "set"; field: K; value: Intake[K] } }[Plain]
  | { type: "complaint"; value: string }
  | { type: "symptoms"; value: string[] }
  | { type: "time"; value: string }
  | { type: "length"; value: string }
  | { type: "insurer"; value: string }
  | { type: "tongue"; key: "color" | "coating" | "shape"; value: string }
  | { type: "zone"; zone: ZoneKey }
  | { type: "slider"; value: number }
  | { type: "rate"; value: string }
  | { type: "quality"; value: string }
  | { type: "position"; key: string; value: string }
  | { type: "prefill"; prefill: Prefill };

function start(): Intake {
  return {
    date: localDateKey(),
    time: DEFAULT_SESSION_TIME,
    lengthText: String(DEFAULT_SESSION_MIN),
    pain: null,
    insurerId: "",
    planId: "",
    complaint: "",
    symptoms: [],
    tongue: { color: "", coating: "", shape: "", moisture: moistureFromSlider(MOISTURE_START) },
    zones: emptyZones(),
    slider: MOISTURE_START,
    photo: null,
    pulse: { rate: "", quality: "" },
    hand: "left",
    positions: emptyPositions(),
    duration: "",
    past: "",
    pregnant: false,
    touched: new Set(),
    prefilled: false,
  };
}

function touch(state: Intake, field: Touchable, patch: Partial<Intake>): Intake {
  const touched = state.touched.has(field) ? state.touched : new Set([...state.touched, field]);
  return { ...state, ...patch, touched };
}

function prefill(state: Intake, p: Prefill): Intake {
  const free = (field: Touchable) => !state.touched.has(field);
  const next: Intake = { ...state, prefilled: true };
  if (p.time !== undefined && free("time")) next.time = p.time;
  if (p.durationMin !== undefined && free("length")) next.lengthText = String(p.durationMin);
  if (p.chiefComplaint !== undefined && free("complaint")) next.complaint = p.chiefComplaint;
  if (p.symptoms !== undefined && free("symptoms")) next.symptoms = p.symptoms;
  if (p.tongue) {
    const tg = p.tongue;
    const cur = state.tongue;
    next.tongue = {
      color: free("color") ? tg.color : cur.color,
      coating: free("coating") ? tg.coating : cur.coating,
      shape: free("shape") ? tg.shape : cur.shape,
      moisture: free("moisture") ? tg.moisture : cur.moisture,
    };
    if (p.slider !== undefined && free("moisture")) next.slider = p.slider;
  }
  if (p.pulse) {
    const pl = p.pulse;
    next.pulse = {
      rate: free("rate") ? pl.rate : state.pulse.rate,
      quality: free("quality") ? pl.quality : state.pulse.quality,
    };
  }
  return next;
}

function reduce(state: Intake, action: Action): Intake {
  switch (action.type) {
    case "set":
      return { ...state, [action.field]: action.value };
    case "complaint":
      return touch(state, "complaint", { complaint: action.value });
    case "symptoms":
      return touch(state, "symptoms", { symptoms: action.value });
    case "time":
      return touch(state, "time", { time: action.value });
    case "length":
      return touch(state, "length", { lengthText: action.value });
    case "insurer":
      // Another insurer's plan never stays chosen.
      return { ...state, insurerId: action.value, planId: "" };
    case "tongue":
      return touch(state, action.key, { tongue: { ...state.tongue, [action.key]: action.value } });
    case "zone":
      return {
        ...state,
        zones: { ...state.zones, [action.zone]: state.zones[action.zone] === "abnormal" ? "" : "abnormal" },
      };
    case "slider":
      return touch(state, "moisture", {
        slider: action.value,
        tongue: { ...state.tongue, moisture: moistureFromSlider(action.value) },
      });
    case "rate":
      return touch(state, "rate", { pulse: { ...state.pulse, rate: action.value } });
    case "quality":
      return touch(state, "quality", {
        pulse: { ...state.pulse, quality: togglePulseQuality(state.pulse.quality, action.value) },
      });
    case "position":
      return { ...state, positions: { ...state.positions, [action.key]: action.value } };
    case "prefill":
      return prefill(state, action.prefill);
  }
}

/** The findings the diagnosis request and the stored visit are built from. */
export function intakeValues(intake: Intake): IntakeValues {
  return {
    chiefComplaint: intake.complaint,
    symptoms: intake.symptoms,
    tongue: intake.tongue,
    zones: intake.zones,
    hasPhoto: intake.photo !== null,
    pulse: intake.pulse,
    positions: intake.positions,
    duration: intake.duration,
    pastHistory: intake.past,
    pregnant: intake.pregnant,
  };
}

/** The intake's state and the edits the page's controls make to it. */
export function useIntake() {
  const [intake, dispatch] = useReducer(reduce, undefined, start);
  const edit = useMemo(
    () => ({
      set: <K extends Plain>(field: K, value: Intake[K]) => dispatch({ type: "set", field, value } as Action),
      complaint: (value: string) => dispatch({ type: "complaint", value }),
      symptoms: (value: string[]) => dispatch({ type: "symptoms", value }),
      time: (value: string) => dispatch({ type: "time", value }),
      length: (value: string) => dispatch({ type: "length", value }),
      insurer: (value: string) => dispatch({ type: "insurer", value }),
      tongue: (key: "color" | "coating" | "shape", value: string) => dispatch({ type: "tongue", key, value }),
      zone: (zone: ZoneKey) => dispatch({ type: "zone", zone }),
      slider: (value: number) => dispatch({ type: "slider", value }),
      rate: (value: string) => dispatch({ type: "rate", value }),
      quality: (value: string) => dispatch({ type: "quality", value }),
      position: (key: string, value: string) => dispatch({ type: "position", key, value }),
      prefill: (p: Prefill) => dispatch({ type: "prefill", prefill: p }),
    }),
    [],
  );
  return [intake, edit] as const;
}
