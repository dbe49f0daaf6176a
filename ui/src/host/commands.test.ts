import { afterEach, describe, expect, it, vi } from "vitest";
import * as host from "./commands";
import { NO_BRIDGE } from "./bridge";

type Call = [string, Record<string, unknown>, unknown];

function install(answer: (cmd: string) => Promise<unknown> = () => Promise.resolve(null)) {
  const calls: Call[] = [];
  window.__LGV__ = {
    invoke: vi.fn((cmd: string, args: Record<string, unknown> = {}, options?: unknown) => {
      calls.push([cmd, args, options]);
      return answer(cmd);
    }),
    convertFileSrc: vi.fn(
      (path: string, protocol = "asset") => `${protocol}://localhost/${encodeURIComponent(path)}`,
    ),
  };
  return calls;
}

afterEach(() => {
  delete window.__LGV__;
});

const data = { name: "Li Wei", phone: undefined, notes: null };

// wrapper call → command name and the exact JSON the host receives
const table: [string, () => Promise<unknown>, string, object][] = [
  ["listPatients", () => host.listPatients(), "list_patients", {}],
  [
    "createPatient",
    () => host.createPatient(data),
    "create_patient",
    { data: { name: "Li Wei", notes: null } },
  ],
  ["getPatient", () => host.getPatient("p1"), "get_patient", { id: "p1" }],
  [
    "updatePatient",
    () => host.updatePatient("p1", { phone: "1" }),
    "update_patient",
    { id: "p1", data: { phone: "1" } },
  ],
  ["listVisits", () => host.listVisits("p1"), "list_visits", { patientId: "p1" }],
  ["getVisit", () => host.getVisit("v1"), "get_visit", { id: "v1" }],
  [
    "createVisit",
    () => host.createVisit({ patient_id: "p1", date: "2024-01-01" }),
    "create_visit",
    { data: { patient_id: "p1", date: "2024-01-01" } },
  ],
  ["deleteVisit", () => host.deleteVisit("v1"), "delete_visit", { visitId: "v1" }],
  [
    "saveDiagnosisToVisit",
    () => host.saveDiagnosisToVisit("v1", "{}"),
    "save_diagnosis_to_visit",
    { visitId: "v1", diagnosisJson: "{}" },
  ],
  [
    "createTreatmentPlan",
    () =>
      host.createTreatmentPlan({
        patient_id: "p",
        created_visit_id: "v",
        started_on: "2024-01-01",
        weeks: 2,
        acupuncture_cadence: 2,
        herb_cadence_days: 7,
      }),
    "create_treatment_plan",
    {
      data: {
        patient_id: "p",
        created_visit_id: "v",
        started_on: "2024-01-01",
        weeks: 2,
        acupuncture_cadence: 2,
        herb_cadence_days: 7,
      },
    },
  ],
  [
    "updateTreatmentPlan",
    () => host.updateTreatmentPlan({ id: "t", notes: "n" }),
    "update_treatment_plan",
    { data: { id: "t", notes: "n" } },
  ],
  ["getActivePlan", () => host.getActivePlan("p1"), "get_active_plan", { patientId: "p1" }],
  ["listPlanSessions", () => host.listPlanSessions("t"), "list_plan_sessions", { planId: "t" }],
  [
    "listSessionsInRange",
    () => host.listSessionsInRange("2024-01-01", "2024-01-31"),
    "list_sessions_in_range",
    { start: "2024-01-01", end: "2024-01-31" },
  ],
  ["completeSession", () => host.completeSession("s"), "complete_session", { sessionId: "s" }],
  ["uncompleteSession", () => host.uncompleteSession("s"), "uncomplete_session", { sessionId: "s" }],
  [
    "rescheduleSession date only",
    () => host.rescheduleSession("s", "2024-02-02"),
    "reschedule_session",
    { sessionId: "s", scheduledDate: "2024-02-02", scheduledTime: null, durationMin: null },
  ],
  [
    "rescheduleSession full",
    () => host.rescheduleSession("s", "2024-02-02", "10:30", 45),
    "reschedule_session",
    { sessionId: "s", scheduledDate: "2024-02-02", scheduledTime: "10:30", durationMin: 45 },
  ],
  ["deleteSession", () => host.deleteSession("s"), "delete_session", { sessionId: "s" }],
  [
    "addPlanSession bare",
    () => host.addPlanSession("t", "p", "herb_refill", "2024-02-02"),
    "add_plan_session",
    {
      planId: "t",
      patientId: "p",
      kind: "herb_refill",
      scheduledDate: "2024-02-02",
      scheduledTime: null,
      durationMin: null,
    },
  ],
  [
    "updateVisitBilling",
    () => host.updateVisitBilling("v", { report_draft: "x", cpt_codes: undefined }),
    "update_visit_billing",
    { visitId: "v", data: { report_draft: "x" } },
  ],
  ["getClinicProfile", () => host.getClinicProfile(), "get_clinic_profile", {}],
  [
    "upsertClinicProfile",
    () => host.upsertClinicProfile({ clinic_name: "C" }),
    "upsert_clinic_profile",
    { data: { clinic_name: "C" } },
  ],
  [
    "saveInsuranceCard",
    () => host.saveInsuranceCard("p", "front", new Uint8Array([0, 127, 255]), "png"),
    "save_insurance_card",
    { patientId: "p", side: "front", fileBytes: [0, 127, 255], extension: "png" },
  ],
  [
    "getInsuranceCardPath",
    () => host.getInsuranceCardPath("p", "back"),
    "get_insurance_card_path",
    { patientId: "p", side: "back" },
  ],
  [
    "saveClaimFile",
    () => host.saveClaimFile("p", "c.txt", "ISA*"),
    "save_claim_file",
    { patientId: "p", filename: "c.txt", content: "ISA*" },
  ],
  [
    "savePatientFileBytes",
    () => host.savePatientFileBytes("p", "r.pdf", [37, 80, 68]),
    "save_patient_file_bytes",
    { patientId: "p", filename: "r.pdf", fileBytes: [37, 80, 68] },
  ],
  ["listClaimFiles", () => host.listClaimFiles("p"), "list_claim_files", { patientId: "p" }],
  [
    "deleteClaimFile",
    () => host.deleteClaimFile("p", "c.txt"),
    "delete_claim_file",
    { patientId: "p", filename: "c.txt" },
  ],
  ["openClaimFolder", () => host.openClaimFolder("p"), "open_claim_folder", { patientId: "p" }],
];

describe("command wrappers", () => {
  it.each(table)("%s", async (_name, call, cmd, json) => {
    const calls = install();
    await call();
    expect(calls).toHaveLength(1);
    const [sentCmd, args, options] = calls[0]!;
    expect(sentCmd).toBe(cmd);
    expect(JSON.parse(JSON.stringify(args))).toEqual(json);
    expect(options).toBeUndefined();
  });

  it("covers all twenty-nine commands", () => {
    const names = new Set(table.map(([, , cmd]) => cmd));
    expect(names.size).toBe(29);
    const exported = Object.keys(host).filter(
      (k) => !["invoke", "convertFileSrc", "CARD_PROTOCOL"].includes(k),
    );
    expect(exported).toHaveLength(29);
  });

  it("resolves with the answer and rejects with the host's text unchanged", async () => {
    install((cmd) =>
      cmd === "get_patient" ? Promise.resolve(null) : Promise.reject("FOREIGN KEY constraint failed"),
    );
    await expect(host.getPatient("missing")).resolves.toBeNull();
    await expect(host.createVisit({ patient_id: "x", date: "2024-01-01" })).rejects.toBe(
      "FOREIGN KEY constraint failed",
    );
  });

  it("passes invoke's three values through", async () => {
    const calls = install();
    await host.invoke("plugin:shell|open", { path: "https://x/en" }, { headers: {} });
    expect(calls[0]).toEqual(["plugin:shell|open", { path: "https://x/en" }, { headers: {} }]);
  });

  it("rejects every wrapper with text when the page has no host bridge", async () => {
    for (const [, call] of table) await expect(call()).rejects.toBe(NO_BRIDGE);
  });
});

describe("convertFileSrc", () => {
  it("defaults to the asset protocol", () => {
    install();
    expect(host.convertFileSrc("/tmp/a b.png")).toBe("asset://localhost/%2Ftmp%2Fa%20b.png");
    expect(host.convertFileSrc("/x", "other")).toBe("other://localhost/%2Fx");
    expect(host.convertFileSrc("/d/cards/p1_front.png", host.CARD_PROTOCOL)).toBe(
      "lgv-card://localhost/%2Fd%2Fcards%2Fp1_front.png",
    );
  });
});
