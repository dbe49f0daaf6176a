import { describe, expect, it } from "vitest";
import type { PlanSession, TreatmentPlan } from "../../host";
import { clinic, cpt, diagnosis, icd10, patient, visit } from "../test/fixtures";
import { DEFAULT_FACTS, letterRequest, planDefaults, restoreDraft } from "./request";

const plan = { id: "plan1", acupuncture_cadence: 3 } as TreatmentPlan;
const session = (kind: string, completed: string | null): PlanSession =>
  ({ kind, completed_at: completed }) as PlanSession;

describe("defaults from the active plan", () => {
  it("counts the open acupuncture sessions, past ones included", () => {
    const sessions = [
      ...Array.from({ length: 10 }, () => session("acupuncture", null)),
      session("acupuncture", "2025-01-01T00:00:00+00:00"),
      session("herb_refill", null),
    ];
    expect(planDefaults(plan, sessions)).toEqual({
      sessionsRequested: 10,
      treatmentFrequency: "up to 3x/week for 4 weeks",
    });
    expect(
      planDefaults({ ...plan, acupuncture_cadence: 2 }, sessions.concat(session("acupuncture", null)))
        .treatmentFrequency,
    ).toBe("up to 2x/week for 6 weeks");
  });
  it.each([
    [8, 2, "2x/week for 4 weeks"],
    [7, 2, "up to 2x/week for 4 weeks"],
    [2, 2, "2x/week for 1 week"],
    [1, 3, "up to 3x/week for 1 week"],
  ])(
    "%i open sessions at %i a week ask for %s, a frequency whose count agrees",
    (open, cadence, frequency) => {
      const sessions = Array.from({ length: open }, () => session("acupuncture", null));
      expect(planDefaults({ ...plan, acupuncture_cadence: cadence }, sessions)).toEqual({
        sessionsRequested: open,
        treatmentFrequency: frequency,
      });
    },
  );
  it("changes nothing without open sessions, and only the count without a cadence", () => {
    expect(planDefaults(plan, [])).toEqual({});
    expect(planDefaults({ ...plan, acupuncture_cadence: 0 }, [session("acupuncture", null)])).toEqual({
      sessionsRequested: 1,
    });
  });
});

describe("stored letter drafts", () => {
  it("restores only a draft of this type, keeping defaults for empty facts", () => {
    const draft = {
      letter_draft_appeal: {
        letterType: "appeal",
        sections: { introduction: "Hi" },
        denialReason: "",
        claimReference: "CLM-1",
      },
    };
    expect(restoreDraft(draft, "prior_auth")).toBeNull();
    expect(restoreDraft(draft, "appeal")).toEqual({
      sections: { introduction: "Hi" },
      facts: { claimReference: "CLM-1" },
    });
  });
});

describe("letter request", () => {
  const base = {
    patient: patient(),
    clinic,
    icd10Codes: icd10,
    cptCodes: cpt,
    diag: diagnosis,
    plan: null,
    insurerName: "",
    facts: DEFAULT_FACTS,
  };

  it("builds a prior authorisation in key order, leaving out what is empty", () => {
    const body = letterRequest({
      ...base,
      type: "prior_auth",
      visit: visit({ chief_complaint: "Back pain", pain_scale_pre: 6 }),
      facts: { ...DEFAULT_FACTS, treatmentFrequency: "" },
    });
    expect(Object.keys(body)).toEqual([
      "letter_type",
      "patient_name",
      "patient_dob",
      "diagnosis_codes",
      "cpt_codes",
      "chief_complaint",
      "treatment_summary",
      "pain_scores",
      "sessions_requested",
      "treatment_frequency",
      "provider_name",
      "provider_credentials",
      "provider_npi",
      "clinic_name",
      "clinic_address",
      "clinic_phone",
      "clinic_fax",
    ]);
    expect(body.pain_scores).toEqual({ pre: 6 });
    expect(body.treatment_frequency).toBe("");
    expect(body.cpt_codes).toEqual([
      { code: "97810", description: "Acupuncture, initial 15 min", units: 1 },
      { code: "97811", description: "Acupuncture, each addl 15 min", units: 3 },
    ]);
    expect(body.treatment_summary).toBe("Zusanli (ST36): Tonifies qi\nFormula: Si Jun Zi Tang");
  });

  it("builds an appeal without empty denial fields and with the plan's rules", () => {
    const body = letterRequest({
      ...base,
      type: "appeal",
      visit: visit({
        tongue: JSON.stringify({ color: "red", zones: {} }),
        pulse: JSON.stringify({ rate: "rapid", positions: {} }),
      }),
      insurerName: "Aetna",
      plan: { prior_auth_rules: { required_after_visits: 12 } },
      facts: { ...DEFAULT_FACTS, claimReference: "CLM-2025-1" },
    });
    expect(body).not.toHaveProperty("sessions_requested");
    expect(body).not.toHaveProperty("denial_reason");
    expect(body).not.toHaveProperty("pain_scores");
    expect(body.claim_reference).toBe("CLM-2025-1");
    expect(body.tongue_pulse).toBe("Tongue: Color: red; Pulse: Rate: rapid");
    expect(body.insurer_name).toBe("Aetna");
    expect(body.prior_auth_rules).toEqual({ required_after_visits: 12 });
  });
});
