import { describe, expect, it, vi } from "vitest";
import type { ClinicProfile, Patient, Visit } from "../host";
import { fieldRule } from "../x12";
import {
  claimInput,
  emptyForm,
  initialForm,
  inputPath,
  lookUpPayer,
  payerSource,
  visitDiagnoses,
  visitProcedures,
} from "./claimForm";

const patient = (values: Partial<Patient> = {}) => ({ id: "p1", name: "Mary O'Neil", ...values }) as Patient;
const visit = (values: Partial<Visit> = {}) =>
  ({ id: "v1", patient_id: "p1", date: "2024-03-05", ...values }) as Visit;

describe("initialForm", () => {
  it("fills the clinic, patient, address and service date", () => {
    const profile = {
      clinic_name: "Green Valley",
      npi_number: "123",
      clinic_fax: "9",
      tax_id: null,
    } as unknown as ClinicProfile;
    const form = initialForm(
      profile,
      patient({
        first_name: "Mary",
        dob: "1980-07-15",
        address: '{"street":"9 Elm","city":"Pasadena","state":"CA","zip":"91101"}',
      }),
      visit(),
    );
    expect(form).toMatchObject({
      clinic_name: "Green Valley",
      npi_number: "123",
      tax_id: "",
      first_name: "Mary",
      dob: "1980-07-15",
    });
    expect(form).toMatchObject({
      street: "9 Elm",
      city: "Pasadena",
      state: "CA",
      zip: "91101",
      serviceDate: "2024-03-05",
    });
    expect("clinic_fax" in form).toBe(false);
  });

  it("leaves everything empty without records, and the address empty when unreadable", () => {
    expect(initialForm(null, null, null)).toEqual(emptyForm());
    expect(initialForm(null, patient({ address: "{broken" }), null).street).toBe("");
  });
});

describe("visit code lists", () => {
  it.each([null, "", "not json", '{"code":"x"}'])("reads %j as no codes", (text) => {
    expect(visitDiagnoses(visit({ icd10_codes: text }))).toEqual([]);
    expect(visitProcedures(visit({ cpt_codes: text }))).toEqual([]);
  });

  it("reads codes, units and fees", () => {
    const v = visit({
      icd10_codes: '[{"code":"M54.5","description":"Low back pain","rationale":"r"}]',
      cpt_codes:
        '[{"code":"97810","description":"Acu","units":1,"fee":80},{"code":"97811","units":"3","fee":"50"}]',
    });
    expect(visitDiagnoses(v)).toEqual([{ code: "M54.5", description: "Low back pain", rationale: "r" }]);
    expect(visitProcedures(v)).toEqual([
      { code: "97810", description: "Acu", units: 1, fee: 80 },
      { code: "97811", description: "", units: 3, fee: 50 },
    ]);
  });
});

describe("claimInput", () => {
  it("takes the corrected form, and leaves out an empty prior authorization", () => {
    const form = { ...emptyForm(), clinic_name: "Edited", street: "1 A St", payerId: "60054" };
    const input = claimInput(form, [], [], 0);
    expect(input.clinic.clinic_name).toBe("Edited");
    expect(input.patientAddress.street).toBe("1 A St");
    expect(input.payerId).toBe("60054");
    expect("priorAuthNumber" in input).toBe(false);
    expect(claimInput({ ...form, priorAuthNumber: "AUTH1" }, [], [], 0).priorAuthNumber).toBe("AUTH1");
  });
});

describe("payer", () => {
  it.each([
    [
      "the patient's plan",
      visit(),
      patient({ insurance_plan_id: "pl1", insurance_id: "ins1" }),
      { planId: "pl1", insurerId: "ins1" },
    ],
    ["the patient's insurer", visit(), patient({ insurance_id: "ins1" }), { planId: "", insurerId: "ins1" }],
    [
      "the visit's insurer and plan over the patient's current ones",
      visit({ insurer_id: "old", insurance_plan_id: "oldplan" }),
      patient({ insurance_plan_id: "pl1", insurance_id: "ins1" }),
      { planId: "oldplan", insurerId: "old" },
    ],
    [
      "the visit's insurer alone",
      visit({ insurer_id: "old" }),
      patient({ insurance_plan_id: "pl1" }),
      { planId: "", insurerId: "old" },
    ],
    ["nothing", visit(), patient(), { planId: "", insurerId: "" }],
  ])("comes from %s", (_, v, p, source) => {
    expect(payerSource(v, p)).toEqual(source);
  });

  const remote = (plans: Record<string, unknown>, insurers: Record<string, unknown>) => ({
    getPlan: vi.fn((id: string) =>
      id in plans ? Promise.resolve(plans[id]) : Promise.reject(new Error("404")),
    ),
    getInsurer: vi.fn((id: string) =>
      id in insurers ? Promise.resolve(insurers[id]) : Promise.reject(new Error("404")),
    ),
  });
  const insurers = {
    aetna: { name: "Aetna", oa_payer_id: "60054" },
    noid: { name: "Small Mutual", oa_payer_id: "" },
  };

  it.each([
    [
      "a plan: its insurer name and the insurer's payer id",
      { planId: "pl1", insurerId: "" },
      { pl1: { insurer_name: "Aetna Inc", insurer_id: "aetna" } },
      { payerName: "Aetna Inc", payerId: "60054" },
    ],
    [
      "a plan whose insurer has no payer id",
      { planId: "pl2", insurerId: "" },
      { pl2: { insurer_name: "Small Mutual", insurer_id: "noid" } },
      { payerName: "Small Mutual" },
    ],
    [
      "a plan without an insurer id, the source's insurer",
      { planId: "pl3", insurerId: "aetna" },
      { pl3: { insurer_name: "" } },
      { payerId: "60054" },
    ],
    [
      "an insurer alone: both",
      { planId: "", insurerId: "aetna" },
      {},
      { payerName: "Aetna", payerId: "60054" },
    ],
    ["a failing plan: nothing", { planId: "gone", insurerId: "aetna" }, {}, {}],
    [
      "a failing insurer after the plan: the name",
      { planId: "pl4", insurerId: "" },
      { pl4: { insurer_name: "Lost", insurer_id: "gone" } },
      { payerName: "Lost" },
    ],
    ["no source: nothing", { planId: "", insurerId: "" }, {}, {}],
  ])("is looked up for %s", async (_, source, plans, found) => {
    await expect(lookUpPayer(source, remote(plans, insurers))).resolves.toEqual(found);
  });

  it("asks nothing without a source", async () => {
    const r = remote({}, {});
    await lookUpPayer({ planId: "", insurerId: "" }, r);
    expect(r.getPlan).not.toHaveBeenCalled();
    expect(r.getInsurer).not.toHaveBeenCalled();
  });
});

it("names each form value as the claim field rules do", () => {
  expect(inputPath("npi_number")).toBe("clinic.npi_number");
  expect(inputPath("insurance_group")).toBe("patient.insurance_group");
  expect(inputPath("zip")).toBe("patientAddress.zip");
  expect(inputPath("payerId")).toBe("payerId");
  // Every form value but the gender (reduced to a code) has a rule.
  const keys = Object.keys(emptyForm()) as (keyof ReturnType<typeof emptyForm>)[];
  expect(keys.filter((k) => !fieldRule(inputPath(k)))).toEqual(["gender"]);
});
