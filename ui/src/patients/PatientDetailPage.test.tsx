import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Patient, PlanSession, TreatmentPlan } from "../host";
import { I18nProvider } from "../i18n";
import { addDays, localDateKey } from "../lib/dates";
import { fakeHost, fakeService } from "../test/fakes";
import { PatientDetailPage } from "./PatientDetailPage";

const today = localDateKey();

const patient: Patient = {
  id: "pt",
  name: "Ann Lee",
  first_name: "Ann",
  last_name: "Lee",
  dob: "1980-03-15",
  gender: "female",
  constitution: null,
  allergies: "penicillin",
  notes: null,
  insurance_id: "pacific",
  insurance_policy: "PC-1",
  insurance_group: null,
  insurance_plan_id: "gold",
  phone: null,
  email: null,
  address: null,
  medical_history: null,
  emergency_contact: null,
  insurance_card_front: null,
  insurance_card_back: null,
  created_at: "2024-01-01T00:00:00+00:00",
};

const plan: TreatmentPlan = {
  id: "plan",
  patient_id: "pt",
  created_visit_id: "v1",
  started_on: addDays(today, -7),
  ends_on: addDays(today, 21),
  status: "active",
  formula_json: JSON.stringify({
    name: "归脾汤",
    herbs: Array.from({ length: 11 }, (_, i) => ({ herb: `herb${i}`, dose: "9g" })),
  }),
  acupoints_json: JSON.stringify({
    points: [{ name: "神门", code: "HT7", laterality: "bilateral", technique: "needle" }],
  }),
  acupuncture_cadence: 2,
  herb_cadence_days: 7,
  notes: null,
  created_at: "2024-01-01T00:00:00+00:00",
};

const sess = (id: string, date: string, over: Partial<PlanSession> = {}): PlanSession => ({
  id,
  plan_id: "plan",
  patient_id: "pt",
  kind: "acupuncture",
  scheduled_date: date,
  scheduled_time: "09:00",
  duration_min: 60,
  completed_at: null,
  notes: null,
  ...over,
});

const sessions = [
  sess("a", addDays(today, -7), { completed_at: "x" }),
  sess("b", addDays(today, -4), { completed_at: "x" }),
  sess("c", addDays(today, 3), { scheduled_time: "14:30", duration_min: 45 }), // retimed one by one
  sess("d", addDays(today, 7)),
];

function renderDetail(id: string) {
  return render(
    <I18nProvider>
      <MemoryRouter initialEntries={[`/patients/detail${id === "" ? "" : `?id=${id}`}`]}>
        <Routes>
          <Route path="/patients/detail" element={<PatientDetailPage />} />
        </Routes>
      </MemoryRouter>
    </I18nProvider>,
  );
}

function service() {
  return fakeService({
    "GET /insurers/": {
      status: 200,
      body: [
        { id: "pacific", name: "Pacific Crest", region: "CA" },
        { id: "other", name: "Other" },
      ],
    },
    "GET /insurers/pacific/plans": {
      status: 200,
      body: [{ id: "gold", name: "PPO Gold", plan_type: "PPO" }],
    },
    "GET /insurers/other/plans": { status: 200, body: [{ id: "silver", name: "Silver" }] },
  });
}

afterEach(() => vi.unstubAllGlobals());

describe("PatientDetailPage", () => {
  it.each([
    ["an empty id", "", {}],
    ["an unknown id", "nobody", { get_patient: null, list_visits: [], get_active_plan: null }],
    [
      "a failed load",
      "pt",
      { get_patient: () => Promise.reject("disk I/O error"), list_visits: [], get_active_plan: null },
    ],
  ])("shows the not-found view for %s", async (_, id, answers) => {
    fakeHost(answers);
    service();
    renderDetail(id);
    await screen.findByTestId("patient-not-found");
    screen.getByText("Patient not found");
    if (id === "pt") screen.getByText("disk I/O error");
  });

  it("shows the plan card: day, herbs with +N, adherence", async () => {
    fakeHost({ get_patient: patient, list_visits: [], get_active_plan: plan, list_plan_sessions: sessions });
    service();
    renderDetail("pt");
    expect((await screen.findByTestId("plan-day-of")).textContent).toBe("Day 8 of 28");
    const herbs = screen.getByTestId("plan-herbs");
    expect(within(herbs).getAllByRole("button")).toHaveLength(8);
    expect(herbs.textContent).toContain("+3");
    expect(screen.getByTestId("plan-adherence").textContent).toBe("Adherence: 2/2 done100%");
    expect(screen.getByTestId("plan-calendar")).toBeTruthy();
  });

  it("saving the plan dialog with only a note changed leaves the session times alone", async () => {
    const host = fakeHost({
      get_patient: patient,
      list_visits: [],
      get_active_plan: plan,
      list_plan_sessions: sessions,
      update_treatment_plan: (args: Record<string, unknown>) => ({
        ...plan,
        notes: (args.data as { notes: string }).notes,
      }),
      update_patient: true,
    });
    service();
    renderDetail("pt");
    fireEvent.click(await screen.findByText("Modify Plan"));
    const dialog = screen.getByTestId("plan-edit-dialog");
    // The dialog starts from the first open acupuncture session and the stored insurer and plan.
    expect((within(dialog).getByLabelText("Time") as HTMLInputElement).value).toBe("14:30");
    await waitFor(() =>
      expect((within(dialog).getByLabelText("Plan") as HTMLSelectElement).value).toBe("gold"),
    );
    fireEvent.change(within(dialog).getByLabelText("Notes"), { target: { value: "sleep diary" } });
    fireEvent.click(within(dialog).getByText("Save"));
    await waitFor(() => expect(screen.queryByTestId("plan-edit-dialog")).toBeNull());
    const update = host.calls.find((c) => c.cmd === "update_treatment_plan")!;
    expect(update.args.data).toEqual({
      id: "plan",
      acupuncture_cadence: 2,
      herb_cadence_days: 7,
      formula_json: plan.formula_json,
      acupoints_json: plan.acupoints_json,
      notes: "sleep diary",
    });
    expect(host.calls.find((c) => c.cmd === "update_patient")!.args).toEqual({
      id: "pt",
      data: { insurance_id: "pacific", insurance_plan_id: "gold" },
    });
  });

  it.each([
    ["patient", "insurers", "plans"],
    ["insurers", "patient", "plans"],
    ["patient", "plans", "insurers"],
  ])(
    "the plan dialog starts with the stored insurer and plan, replies in the order %s, %s, %s",
    async (...order) => {
      const gates: Record<string, () => void> = {};
      const gate = (name: string) => new Promise<void>((go) => (gates[name] = go));
      const [patientReply, insurersReply, plansReply] = [gate("patient"), gate("insurers"), gate("plans")];
      fakeHost({
        get_patient: async () => (await patientReply, patient),
        list_visits: [],
        get_active_plan: plan,
        list_plan_sessions: sessions,
      });
      const { requests } = fakeService({
        "GET /insurers/": async () => (
          await insurersReply,
          { status: 200, body: [{ id: "pacific", name: "Pacific Crest" }] }
        ),
        "GET /insurers/pacific/plans": async () => (
          await plansReply,
          { status: 200, body: [{ id: "gold", name: "PPO Gold" }] }
        ),
      });
      renderDetail("pt");
      for (const step of order) {
        // The plans are asked for once the patient names the insurer; each reply lands after the page drew.
        if (step === "plans")
          await waitFor(() => expect(requests.some((r) => r.path === "/insurers/pacific/plans")).toBe(true));
        await new Promise((r) => setTimeout(r, 20));
        gates[step]!();
      }
      fireEvent.click(await screen.findByText("Modify Plan"));
      const dialog = screen.getByTestId("plan-edit-dialog");
      await waitFor(() =>
        expect((within(dialog).getByLabelText("Plan") as HTMLSelectElement).value).toBe("gold"),
      );
      expect((within(dialog).getByLabelText("Insurance") as HTMLSelectElement).value).toBe("pacific");
    },
  );

  it("sends the time and length once changed; another insurer clears the plan; a failure keeps the dialog with the message", async () => {
    let fail = true;
    const host = fakeHost({
      get_patient: patient,
      list_visits: [],
      get_active_plan: plan,
      list_plan_sessions: sessions,
      update_treatment_plan: () => (fail ? Promise.reject("FOREIGN KEY constraint failed") : plan),
      update_patient: true,
    });
    service();
    const spy = vi.spyOn(console, "error").mockImplementation(() => {});
    renderDetail("pt");
    fireEvent.click(await screen.findByText("Modify Plan"));
    const dialog = screen.getByTestId("plan-edit-dialog");
    fireEvent.change(within(dialog).getByLabelText("Time"), { target: { value: "08:00" } });
    fireEvent.change(within(dialog).getByLabelText("Length"), { target: { value: "0" } });
    fireEvent.change(within(dialog).getByLabelText("Insurance"), { target: { value: "other" } });
    await waitFor(() => expect((within(dialog).getByLabelText("Plan") as HTMLSelectElement).value).toBe(""));
    fireEvent.click(within(dialog).getByText("Save"));
    expect((await within(dialog).findByRole("alert")).textContent).toBe("FOREIGN KEY constraint failed");
    expect(spy).toHaveBeenCalledWith("Failed to update plan:", "FOREIGN KEY constraint failed");
    expect(host.calls.some((c) => c.cmd === "update_patient")).toBe(false);
    fail = false;
    fireEvent.click(within(dialog).getByText("Save"));
    await waitFor(() => expect(screen.queryByTestId("plan-edit-dialog")).toBeNull());
    const update = host.calls.filter((c) => c.cmd === "update_treatment_plan").at(-1)!;
    // A length of 0 reads as 60, which differs from the 45 the dialog started with.
    expect(update.args.data).toMatchObject({ session_time: "08:00", session_duration_min: 60 });
    expect(host.calls.find((c) => c.cmd === "update_patient")!.args).toEqual({
      id: "pt",
      data: { insurance_id: "other" },
    });
    spy.mockRestore();
  });

  it("refuses a session length over a day with a message, and sends nothing", async () => {
    const host = fakeHost({
      get_patient: patient,
      list_visits: [],
      get_active_plan: plan,
      list_plan_sessions: sessions,
      update_treatment_plan: plan,
      update_patient: true,
    });
    service();
    renderDetail("pt");
    fireEvent.click(await screen.findByText("Modify Plan"));
    const dialog = screen.getByTestId("plan-edit-dialog");
    fireEvent.change(within(dialog).getByLabelText("Length"), { target: { value: "6045" } });
    fireEvent.click(within(dialog).getByText("Save"));
    expect((await within(dialog).findByRole("alert")).textContent).toBe(
      "A session cannot last longer than a day (1440 minutes)",
    );
    expect(host.calls.some((c) => c.cmd === "update_treatment_plan" || c.cmd === "update_patient")).toBe(
      false,
    );
  });

  it("shows ten of twelve visits; a refused deletion keeps the dialog with the host's message, another goes", async () => {
    const visits = Array.from({ length: 12 }, (_, i) => ({
      id: `v${i}`,
      patient_id: "pt",
      date: `2024-01-${String(20 - i).padStart(2, "0")}`,
      time: "09:00",
      created_at: "2024-01-01T00:00:00+00:00",
      chief_complaint: `complaint ${i}`,
      diagnosis: null,
    }));
    let deleted = false;
    const host = fakeHost({
      get_patient: patient,
      list_visits: () => (deleted ? visits.filter((v) => v.id !== "v1") : visits),
      get_active_plan: null,
      delete_visit: (a: Record<string, unknown>) =>
        a.visitId === "v0" ? Promise.reject("FOREIGN KEY constraint failed") : (deleted = true),
    });
    service();
    renderDetail("pt");
    const entries = await screen.findAllByTestId("timeline-entry");
    expect(entries).toHaveLength(10);
    expect(screen.getByTestId("view-all-visits").textContent).toBe("View All Visits (12) →");
    fireEvent.click(within(entries[0]!).getByTitle("Delete"));
    fireEvent.click(screen.getByText("Confirm"));
    expect((await screen.findByRole("alert")).textContent).toBe("FOREIGN KEY constraint failed");
    screen.getByText("Delete this visit? This cannot be undone.");
    expect(screen.getAllByTestId("timeline-entry")).toHaveLength(10);
    expect(host.calls.filter((c) => c.cmd === "list_visits")).toHaveLength(1);
    // Another visit goes, and the page loads again.
    fireEvent.click(screen.getByText("Cancel"));
    fireEvent.click(within(screen.getAllByTestId("timeline-entry")[1]!).getByTitle("Delete"));
    fireEvent.click(screen.getByText("Confirm"));
    await waitFor(() =>
      expect(screen.getByTestId("view-all-visits").textContent).toBe("View All Visits (11) →"),
    );
    expect(screen.queryByText("complaint 1")).toBeNull();
  });
});
