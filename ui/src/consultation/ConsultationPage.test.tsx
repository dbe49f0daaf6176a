import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../i18n";
import { fakeHost, fakeService } from "../test/fakes";
import { ConsultationPage } from "./ConsultationPage";
import { DIAGNOSIS_EVENT, type DiagnosisEventDetail } from "./types";

const patient = {
  id: "p1",
  name: "Ann Lee",
  first_name: "Ann",
  last_name: "Lee",
  gender: "female",
  dob: "1980-03-15",
  allergies: "penicillin",
  constitution: "qi deficiency",
};
const diagnosis = {
  patterns: [{ pattern_name_cn: "肝郁", confidence: 0.8, framework: "脏腑", explanation: "x" }],
  herbal_treatment: [],
  safety_warnings: [],
};

function renderAt(path: string) {
  return render(
    <I18nProvider>
      <MemoryRouter initialEntries={[path]}>
        <Routes>
          <Route path="/consultation" element={<ConsultationPage />} />
          <Route path="/patients/:patientId/visits/new" element={<ConsultationPage />} />
        </Routes>
      </MemoryRouter>
    </I18nProvider>,
  );
}

let events: DiagnosisEventDetail[] = [];
const listener = (e: Event) => events.push((e as CustomEvent<DiagnosisEventDetail>).detail);
beforeEach(() => {
  events = [];
  window.addEventListener(DIAGNOSIS_EVENT, listener);
});
afterEach(() => {
  window.removeEventListener(DIAGNOSIS_EVENT, listener);
  vi.unstubAllGlobals();
});

const complaintBox = () => screen.getByPlaceholderText("Describe the patient's primary concern...");
const toStep = (n: number) => fireEvent.click(screen.getByTestId(`step-tab-${n}`));

describe("ConsultationPage", () => {
  it("stores the visit with its findings and the whole diagnosis, then announces it saved", async () => {
    const host = fakeHost({
      get_patient: patient,
      list_visits: [],
      create_visit: { id: "v1" },
      save_diagnosis_to_visit: true,
    });
    const service = fakeService({
      "GET /insurers/": { status: 200, body: [] },
      "POST /diagnosis/": { status: 200, body: diagnosis },
    });
    renderAt("/patients/p1/visits/new");
    await screen.findByTestId("consult-patient");

    fireEvent.change(complaintBox(), { target: { value: " headache " } });
    fireEvent.change(screen.getByRole("slider"), { target: { value: "7" } });
    fireEvent.change(document.querySelector('input[name="visit-time"]')!, { target: { value: "" } });
    toStep(1);
    fireEvent.change(screen.getByPlaceholderText("Type a symptom, press Enter to add..."), {
      target: { value: " fatigue " },
    });
    fireEvent.keyDown(screen.getByPlaceholderText("Type a symptom, press Enter to add..."), { key: "Enter" });
    toStep(2);
    fireEvent.click(screen.getByTestId("tongue-zone-root"));
    fireEvent.click(screen.getAllByTestId("tongue-zone-tip")[0]!);
    toStep(3);
    fireEvent.click(screen.getByTestId("pulse-quality-弦"));
    toStep(4);
    fireEvent.click(screen.getByTestId("consult-submit"));

    await waitFor(() => expect(events.at(-1)?.saved).toBe(true));
    const request = service.requests.find((r) => r.path === "/diagnosis/")!.body as Record<string, unknown>;
    expect(request).toEqual({
      chief_complaint: " headache ",
      symptoms: ["fatigue"],
      tongue: { moisture: "适中", abnormal_zones: "tip,root" },
      pulse: { quality: "弦" },
      allergies: ["penicillin"],
      is_pregnant: false,
      gender: "female",
      age: expect.any(Number),
    });
    const create = host.calls.find((c) => c.cmd === "create_visit")!.args.data as Record<string, unknown>;
    expect(create).toMatchObject({
      patient_id: "p1",
      time: "09:00",
      duration_min: 60,
      chief_complaint: " headache ",
      symptoms: '["fatigue"]',
      pain_scale_pre: 7,
    });
    expect(JSON.parse(create.tongue as string).zones).toEqual({
      tip: "abnormal",
      center: "",
      root: "abnormal",
      sides: "",
    });
    expect(JSON.parse(create.pulse as string)).toMatchObject({ rate: "", quality: "弦" });
    expect("insurer_id" in create).toBe(false);
    const save = host.calls.find((c) => c.cmd === "save_diagnosis_to_visit")!.args;
    expect(save).toEqual({ visitId: "v1", diagnosisJson: JSON.stringify(diagnosis) });
    expect(events.at(-1)).toMatchObject({
      result: diagnosis,
      saved: true,
      visitId: "v1",
      visitTime: "09:00",
      visitDurationMin: 60,
    });
  });

  it("shows the AI failure text for a 502 and the service's message otherwise", async () => {
    fakeHost({});
    let status = 502;
    fakeService({
      "GET /insurers/": { status: 200, body: [] },
      "POST /diagnosis/": () => ({ status, body: { detail: "chief_complaint must not be empty" } }),
    });
    renderAt("/consultation");
    fireEvent.change(complaintBox(), { target: { value: "cough" } });
    toStep(4);
    fireEvent.click(screen.getByTestId("consult-submit"));
    expect((await screen.findByTestId("consult-error")).textContent).toContain(
      "AI analysis failed. Please try again.",
    );
    status = 422;
    fireEvent.click(screen.getByTestId("consult-submit"));
    await waitFor(() =>
      expect(screen.getByTestId("consult-error").textContent).toContain("chief_complaint must not be empty"),
    );
  });

  it("shows a failure beside the submit button, in the step's card, and brings it into view", async () => {
    fakeHost({});
    fakeService({
      "GET /insurers/": { status: 200, body: [] },
      "POST /diagnosis/": { status: 502, body: {} },
    });
    const shown = vi.fn();
    Element.prototype.scrollIntoView = shown;
    try {
      renderAt("/consultation");
      fireEvent.change(complaintBox(), { target: { value: "cough" } });
      toStep(4);
      fireEvent.click(screen.getByTestId("consult-submit"));
      const box = await screen.findByTestId("consult-error");
      expect(box.closest('[data-testid="step-4"]')).toBe(
        screen.getByTestId("consult-submit").closest('[data-testid="step-4"]'),
      );
      expect(shown.mock.contexts).toContain(box);
    } finally {
      delete (Element.prototype as Partial<Element>).scrollIntoView;
    }
  });

  it("keeps the result unsaved and without a visit id when storing fails", async () => {
    fakeHost({
      get_patient: patient,
      list_visits: [],
      create_visit: () => Promise.reject("FOREIGN KEY constraint failed"),
    });
    fakeService({
      "GET /insurers/": { status: 200, body: [] },
      "POST /diagnosis/": { status: 200, body: diagnosis },
    });
    renderAt("/patients/p1/visits/new");
    await screen.findByTestId("consult-patient");
    fireEvent.change(complaintBox(), { target: { value: "cough" } });
    toStep(4);
    fireEvent.click(screen.getByTestId("consult-submit"));
    expect((await screen.findByTestId("consult-error")).textContent).toContain("Diagnosis failed");
    await waitFor(() =>
      expect(events.at(-1)).toMatchObject({ result: diagnosis, saved: false, visitId: null }),
    );
  });

  it("never lets a late prefill overwrite what was already typed", async () => {
    let answerVisits: (v: unknown) => void = () => {};
    fakeHost({
      get_patient: patient,
      list_visits: () => new Promise((resolve) => (answerVisits = resolve)),
    });
    fakeService({ "GET /insurers/": { status: 200, body: [] } });
    renderAt("/patients/p1/visits/new");
    await screen.findByTestId("consult-patient");
    fireEvent.change(complaintBox(), { target: { value: "typed first" } });
    await act(async () =>
      answerVisits([
        {
          id: "v0",
          date: "2024-05-01",
          time: "14:30",
          duration_min: 45,
          chief_complaint: "old complaint",
          symptoms: '["stiffness"]',
          tongue: '{"color":"红","moisture":"润"}',
          pulse: "not json",
          diagnosis: null,
        },
      ]),
    );
    expect((await screen.findByTestId("prefill-banner")).textContent).toContain(
      "Prefilled from visit on 2024-05-01",
    );
    expect((complaintBox() as HTMLTextAreaElement).value).toBe("typed first");
    expect(document.querySelector<HTMLInputElement>('input[name="visit-time"]')!.value).toBe("14:30");
    expect(document.querySelector<HTMLInputElement>('input[name="visit-length"]')!.value).toBe("45");
    toStep(2);
    expect((screen.getByRole("slider") as HTMLInputElement).value).toBe("80");
    expect(screen.getByTestId("moisture-readout").textContent).toContain("Moist");
  });

  it("keeps a cleared length empty when left, so typing 45 reads 45; a length over a day is refused, not stored", async () => {
    const host = fakeHost({});
    const service = fakeService({
      "GET /insurers/": { status: 200, body: [] },
      "POST /diagnosis/": { status: 200, body: diagnosis },
    });
    renderAt("/consultation");
    const user = userEvent.setup();
    const length = document.querySelector<HTMLInputElement>('input[name="visit-length"]')!;
    await user.clear(length);
    await user.tab();
    expect(length.value).toBe("");
    expect(events.at(-1)?.visitDurationMin).toBe(60);
    await user.type(length, "45");
    await user.tab();
    expect(length.value).toBe("45");
    expect(events.at(-1)?.visitDurationMin).toBe(45);

    await user.clear(length);
    await user.type(length, "6045");
    fireEvent.change(complaintBox(), { target: { value: "headache" } });
    toStep(4);
    fireEvent.click(screen.getByTestId("consult-submit"));
    expect((await screen.findByTestId("consult-error")).textContent).toBe(
      "A session cannot last longer than a day (1440 minutes)",
    );
    expect(service.requests.some((r) => r.path === "/diagnosis/")).toBe(false);
    expect(host.calls.some((c) => c.cmd === "create_visit")).toBe(false);
  });

  it("falls back to 60 minutes for a length below 1 and keeps Submit off for a blank complaint", async () => {
    fakeHost({});
    fakeService({ "GET /insurers/": { status: 200, body: [] } });
    renderAt("/consultation");
    const length = document.querySelector<HTMLInputElement>('input[name="visit-length"]')!;
    fireEvent.change(length, { target: { value: "-30" } });
    expect(events.at(-1)?.visitDurationMin).toBe(60);
    fireEvent.blur(length);
    expect(length.value).toBe("60");
    fireEvent.change(complaintBox(), { target: { value: "   " } });
    expect((screen.getByText("Next →") as HTMLButtonElement).disabled).toBe(true);
    toStep(4);
    expect((screen.getByTestId("consult-submit") as HTMLButtonElement).disabled).toBe(true);
  });
});
