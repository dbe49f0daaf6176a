import { describe, expect, it } from "vitest";
import {
  ageOn,
  buildDiagnosisRequest,
  buildVisitCreate,
  complaintSummary,
  diagnosisErrorText,
  effectiveTime,
  emptyPositions,
  emptyZones,
  slotLength,
  moistureFromSlider,
  prefillFromVisit,
  priorDiagnosisText,
  togglePulseQuality,
  type IntakeValues,
} from "./rules";

const intake = (over: Partial<IntakeValues> = {}): IntakeValues => ({
  chiefComplaint: "  headache  ",
  symptoms: ["fatigue", "insomnia"],
  tongue: { color: "", coating: "", shape: "", moisture: "适中" },
  zones: emptyZones(),
  hasPhoto: false,
  pulse: { rate: "", quality: "" },
  positions: emptyPositions(),
  duration: "",
  pastHistory: "",
  pregnant: false,
  ...over,
});

const patient = {
  id: "p1",
  name: "Ann Lee",
  gender: "female",
  allergies: " penicillin,, shellfish ,",
  dob: "1980-03-15",
};

describe("buildDiagnosisRequest", () => {
  it("sends the complaint as typed, only filled findings and the patient's facts", () => {
    const req = buildDiagnosisRequest(
      intake({
        tongue: { color: "红", coating: "", shape: "齿痕", moisture: "润" },
        zones: { tip: "abnormal", center: "", root: "abnormal", sides: "" },
        pulse: { rate: "72", quality: "弦,细" },
        positions: { ...emptyPositions(), "left-寸": "浮" },
        duration: "2 weeks",
        pregnant: true,
      }),
      patient,
      "2024-03-15",
    );
    expect(JSON.stringify(req)).toBe(
      JSON.stringify({
        chief_complaint: "  headache  ",
        symptoms: ["fatigue", "insomnia"],
        tongue: { color: "红", shape: "齿痕", moisture: "润", abnormal_zones: "tip,root" },
        pulse: { rate: "72", quality: "弦,细" },
        duration: "2 weeks",
        allergies: ["penicillin", "shellfish"],
        is_pregnant: true,
        gender: "female",
        age: 44,
      }),
    );
  });
  it("without a patient leaves out allergies, gender and age but always sends is_pregnant and moisture", () => {
    const req = buildDiagnosisRequest(intake(), null, "2024-03-15");
    expect(req).toEqual({
      chief_complaint: "  headache  ",
      symptoms: ["fatigue", "insomnia"],
      tongue: { moisture: "适中" },
      pulse: {},
      is_pregnant: false,
    });
  });
  it("orders marked zones tip, center, root, sides whatever the marking order", () => {
    const req = buildDiagnosisRequest(
      intake({ zones: { tip: "abnormal", center: "", root: "abnormal", sides: "abnormal" } }),
      null,
      "2024-01-01",
    );
    expect(req.tongue.abnormal_zones).toBe("tip,root,sides");
  });
  it("leaves out allergies made only of commas and an unreadable dob", () => {
    const req = buildDiagnosisRequest(
      intake(),
      { id: "p", name: "X", allergies: " , ,", dob: "unknown", gender: "" },
      "2024-01-01",
    );
    expect("allergies" in req || "age" in req || "gender" in req).toBe(false);
  });
});

describe("ageOn", () => {
  it.each([
    ["1980-03-15", "2024-03-14", 43],
    ["1980-03-15", "2024-03-15", 44],
    ["2000-02-29", "2023-02-28", 22],
    ["2000-02-29", "2023-03-01", 23],
    ["", "2024-01-01", null],
    ["15/03/1980", "2024-01-01", null],
  ])("born %s on %s", (dob, today, age) => expect(ageOn(dob, today)).toBe(age));
});

describe("intake rules", () => {
  it.each([
    [0, "燥"],
    [34, "燥"],
    [35, "适中"],
    [50, "适中"],
    [65, "适中"],
    [66, "润"],
    [100, "润"],
  ])("moisture at %i is %s", (v, m) => expect(moistureFromSlider(v)).toBe(m));

  it("toggles pulse qualities in the order chosen", () => {
    let q = "";
    for (const v of ["弦", "细", "弦"]) q = togglePulseQuality(q, v);
    expect(q).toBe("细");
    expect(togglePulseQuality("细", "滑")).toBe("细,滑");
  });

  it.each([
    ["", 60],
    ["0", 60],
    ["-15", 60],
    ["abc", 60],
    ["45", 45],
    ["90", 90],
  ])("length %j -> %i", (text, n) => expect(slotLength(text)).toBe(n));

  it("falls back to 09:00 for a cleared time", () => {
    expect(effectiveTime("")).toBe("09:00");
    expect(effectiveTime("14:30")).toBe("14:30");
  });

  it("cuts the complaint summary at 80 characters", () => {
    expect(complaintSummary("a".repeat(80))).toBe("a".repeat(80));
    expect(complaintSummary("头".repeat(81))).toBe(`${"头".repeat(80)}...`);
  });
});

describe("buildVisitCreate", () => {
  it("stores the findings documents and leaves out untouched pain, insurer and plan", () => {
    const record = buildVisitCreate(
      "p1",
      { date: "2024-06-01", time: "", durationMin: 45 },
      intake({ hasPhoto: true, positions: { ...emptyPositions(), "right-尺": "沉" } }),
      null,
      "",
      "",
    );
    expect(record).toEqual({
      patient_id: "p1",
      date: "2024-06-01",
      time: "09:00",
      duration_min: 45,
      chief_complaint: "  headache  ",
      symptoms: '["fatigue","insomnia"]',
      tongue:
        '{"color":"","coating":"","shape":"","moisture":"适中","zones":{"tip":"","center":"","root":"","sides":""},"has_photo":true}',
      pulse:
        '{"rate":"","quality":"","positions":{"left-寸":"","left-关":"","left-尺":"","right-寸":"","right-关":"","right-尺":"沉"}}',
    });
  });
  it("sends a pain of 0 and the chosen insurer and plan", () => {
    const record = buildVisitCreate(
      "p1",
      { date: "2024-06-01", time: "10:30", durationMin: 60 },
      intake(),
      0,
      "ins",
      "plan",
    );
    expect(record.pain_scale_pre).toBe(0);
    expect(record.insurer_id).toBe("ins");
    expect(record.insurance_plan_id).toBe("plan");
    expect(record.time).toBe("10:30");
  });
});

describe("prefillFromVisit", () => {
  it("reads what the prior visit offers and moves the slider for 润", () => {
    const p = prefillFromVisit({
      date: "2024-05-01",
      time: "10:00",
      duration_min: 45,
      chief_complaint: "back pain",
      symptoms: '["stiffness"]',
      tongue: '{"color":"红","moisture":"润"}',
      pulse: '{"quality":"弦"}',
    });
    expect(p).toEqual({
      time: "10:00",
      durationMin: 45,
      chiefComplaint: "back pain",
      symptoms: ["stiffness"],
      tongue: { color: "红", coating: "", shape: "", moisture: "润" },
      slider: 80,
      pulse: { rate: "", quality: "弦" },
    });
  });
  it("skips an unparseable tongue alone and ignores empty fields", () => {
    const p = prefillFromVisit({
      date: "x",
      time: "",
      duration_min: 0,
      symptoms: "[]",
      tongue: "{oops",
      pulse: null,
    });
    expect(p).toEqual({ symptoms: [] });
  });
});

describe("priorDiagnosisText", () => {
  const stored = JSON.stringify({
    patterns: [
      {
        pattern_name_cn: "肝郁",
        pattern_name_en: "Liver qi stagnation",
        explanation: "情志",
        explanation_en: "",
      },
    ],
  });
  it("lists one line per pattern by the language rule", () => {
    expect(priorDiagnosisText(stored, "en")).toBe("Liver qi stagnation: 情志");
    expect(priorDiagnosisText(stored, "zh")).toBe("肝郁: 情志");
  });
  it("shows the stored text when it yields no lines", () => {
    expect(priorDiagnosisText("not json", "en")).toBe("not json");
    expect(priorDiagnosisText('{"patterns":[]}', "en")).toBe('{"patterns":[]}');
  });
});

describe("diagnosisErrorText", () => {
  it.each([
    [{ status: 502, message: "bad gateway" }, "AI"],
    [{ status: 400, message: "chief_complaint is required" }, "chief_complaint is required"],
    [new TypeError("Failed to fetch"), "Failed to fetch"],
    ["FOREIGN KEY constraint failed", "Diagnosis failed"],
    [null, "Diagnosis failed"],
  ])("%j", (error, text) => expect(diagnosisErrorText(error, "AI")).toBe(text));
});
