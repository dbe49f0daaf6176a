import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../i18n";
import { addDays, localDateKey } from "../lib/dates";
import { fakeHost, fakeService, me, renderAt } from "../test/fakes";
import { PatientForm } from "./PatientForm";
import { PatientsPage } from "./PatientsPage";
import type { Patient } from "../host";

function Where() {
  const l = useLocation();
  return <div data-testid="where">{l.pathname + l.search}</div>;
}

function renderPage() {
  return render(
    <I18nProvider>
      <MemoryRouter initialEntries={["/patients"]}>
        <Routes>
          <Route path="/patients" element={<PatientsPage />} />
          <Route path="/patients/detail" element={<Where />} />
        </Routes>
      </MemoryRouter>
    </I18nProvider>,
  );
}

const base = {
  first_name: null,
  last_name: null,
  dob: null,
  gender: null,
  constitution: null,
  allergies: null,
};
afterEach(() => vi.unstubAllGlobals());

describe("PatientsPage list", () => {
  it("shows each patient's next open session with its day label and filters by upcoming", async () => {
    const today = localDateKey();
    fakeHost({
      list_patients: [
        { ...base, id: "a", name: "Ann Lee", gender: "female", dob: "1990-05-01", allergies: "penicillin" },
        { ...base, id: "b", name: "Bo Wang" },
      ],
      list_sessions_in_range: (args: Record<string, unknown>) => {
        expect(args).toEqual({ start: today, end: addDays(today, 60) });
        return [
          { patient_id: "a", kind: "herb_refill", scheduled_date: addDays(today, 1), completed_at: null },
          { patient_id: "a", kind: "acupuncture", scheduled_date: addDays(today, 1), completed_at: null },
          {
            patient_id: "b",
            kind: "acupuncture",
            scheduled_date: today,
            completed_at: "2024-01-01T10:00:00+00:00",
          },
        ];
      },
    });
    fakeService({});
    renderPage();
    await screen.findAllByTestId("patient-entry");
    expect(screen.getByTestId("patients-count").textContent).toBe("2 patients");
    const chips = screen.getAllByTestId("patient-next-session");
    expect(chips).toHaveLength(1);
    expect(chips[0]!.textContent).toContain("Herb · Tomorrow");
    expect(screen.getByText("Allergy: penicillin")).toBeTruthy();
    fireEvent.click(screen.getByText("Upcoming"));
    expect(screen.getAllByTestId("patient-entry").map((e) => e.textContent?.includes("Ann Lee"))).toEqual([
      true,
    ]);
    fireEvent.click(screen.getByText("All"));
    fireEvent.change(screen.getByPlaceholderText("Search by name..."), { target: { value: "zzz" } });
    expect(screen.getByText("No patients match your search.")).toBeTruthy();
  });

  it("shows the host's message and the empty text when the list fails", async () => {
    fakeHost({
      list_patients: () => Promise.reject("unable to open database file"),
      list_sessions_in_range: [],
    });
    renderPage();
    expect((await screen.findByRole("alert")).textContent).toBe("unable to open database file");
    expect(screen.getByText("No patients yet. Click the button above to create your first.")).toBeTruthy();
  });
});

describe("PatientsPage create", () => {
  it("finishes the created patient on the next Save instead of creating a second one", async () => {
    let cardFails = true;
    const host = fakeHost({
      list_patients: [],
      list_sessions_in_range: [],
      create_patient: { ...base, id: "new-1", name: "Ann Lee" },
      update_patient: true,
      save_insurance_card: (args: Record<string, unknown>) =>
        cardFails
          ? Promise.reject("No space left on device (os error 28)")
          : `${String(args.patientId)}_${String(args.side)}.${String(args.extension)}`,
    });
    fakeService({
      "GET /insurers/": { status: 200, body: [{ id: "ins-1", name: "Blue Shield", region: "CA" }] },
    });
    renderPage();
    fireEvent.click(await screen.findByText("+ New Patient"));
    const form = await screen.findByTestId("patient-form");
    const field = (name: string) => form.querySelector<HTMLInputElement>(`[name="${name}"]`)!;
    fireEvent.change(field("first_name"), { target: { value: "Ann" } });
    fireEvent.change(field("last_name"), { target: { value: "Lee" } });
    fireEvent.change(field("city"), { target: { value: "Boston" } });
    await screen.findByText("Blue Shield (CA)");
    fireEvent.change(field("insurance_id"), { target: { value: "ins-1" } });
    const photo = new File([new Uint8Array([1, 2, 3])], "card.png", { type: "image/png" });
    fireEvent.change(screen.getByLabelText("Insurance Card (Front)"), { target: { files: [photo] } });

    fireEvent.click(screen.getByText("Save"));
    expect((await screen.findByRole("alert")).textContent).toBe("No space left on device (os error 28)");
    expect(screen.getByTestId("patient-form")).toBeTruthy();

    cardFails = false;
    fireEvent.click(screen.getByText("Save"));
    await waitFor(() => expect(screen.getByTestId("where").textContent).toBe("/patients/detail?id=new-1"));

    expect(host.calls.filter((c) => c.cmd === "create_patient")).toHaveLength(1);
    const created = host.calls.find((c) => c.cmd === "create_patient")!.args.data;
    expect(created).toEqual({
      name: "Ann Lee",
      first_name: "Ann",
      last_name: "Lee",
      address: '{"street":"","city":"Boston","state":"","zip":""}',
      insurance_id: "ins-1",
    });
    const cards = host.calls.filter((c) => c.cmd === "save_insurance_card").at(-1)!.args;
    expect(cards).toEqual({ patientId: "new-1", side: "front", fileBytes: [1, 2, 3], extension: "png" });
    const updates = host.calls.filter((c) => c.cmd === "update_patient").map((c) => c.args);
    expect(updates).toEqual([
      { id: "new-1", data: created },
      { id: "new-1", data: { insurance_card_front: "new-1_front.png" } },
    ]);
  });

  it("keeps Save disabled until both names hold more than blanks", async () => {
    fakeHost({ list_patients: [], list_sessions_in_range: [] });
    fakeService({ "GET /insurers/": { status: 200, body: [] } });
    renderPage();
    fireEvent.click(await screen.findByText("+ New Patient"));
    const form = await screen.findByTestId("patient-form");
    const save = screen.getByText("Save") as HTMLButtonElement;
    fireEvent.change(form.querySelector('[name="first_name"]')!, { target: { value: "Ann" } });
    expect(save.disabled).toBe(true);
    fireEvent.change(form.querySelector('[name="last_name"]')!, { target: { value: "  " } });
    expect(save.disabled).toBe(true);
    fireEvent.change(form.querySelector('[name="last_name"]')!, { target: { value: "Lee" } });
    expect(save.disabled).toBe(false);
  });
});

describe("PatientForm stored card photos", () => {
  it("shows a stored photo over the host's lgv-card scheme and leaves a side without a path empty", async () => {
    const host = fakeHost({
      get_insurance_card_path: (args: Record<string, unknown>) =>
        args.side === "front" ? "/data/cards/p1_front.png" : null,
    });
    fakeService({});
    const patient = {
      ...base,
      id: "p1",
      name: "Ann Lee",
      insurance_card_front: "p1_front.png",
      insurance_card_back: "p1_back.jpg",
    } as unknown as Patient;
    render(
      <I18nProvider>
        <PatientForm
          mode="edit"
          patient={patient}
          onSave={() => Promise.resolve()}
          onClose={() => undefined}
        />
      </I18nProvider>,
    );
    const images = await screen.findAllByRole("img");
    expect(images.map((i) => i.getAttribute("src"))).toEqual([
      "lgv-card://localhost/%2Fdata%2Fcards%2Fp1_front.png",
    ]);
    await waitFor(() =>
      expect(host.calls.filter((c) => c.cmd === "get_insurance_card_path")).toHaveLength(2),
    );
    expect(screen.getAllByRole("img")).toHaveLength(1);
  });
});

describe("PatientsPage with many patients", () => {
  const many = Array.from({ length: 5000 }, (_, i) => ({ ...base, id: String(i), name: `Patient ${i}` }));

  it("shares one load of patients and sessions with the sidebar, each keeping its own session window", async () => {
    const today = localDateKey();
    localStorage.setItem("lgv_token", "good");
    fakeService({ "GET /auth/me": { status: 200, body: me } });
    const host = fakeHost({
      list_patients: many.slice(0, 3),
      list_sessions_in_range: [
        { patient_id: "1", kind: "acupuncture", scheduled_date: addDays(today, 45), completed_at: null },
      ],
    });
    renderAt("/patients");
    await screen.findAllByTestId("patient-entry");
    await waitFor(() => expect(screen.getAllByTestId("patient-next-session")).toHaveLength(1));
    expect(host.calls.map((c) => c.cmd).sort()).toEqual(["list_patients", "list_sessions_in_range"]);
    expect(host.calls.find((c) => c.cmd === "list_sessions_in_range")!.args).toEqual({
      start: today,
      end: addDays(today, 60),
    });
    // The sidebar's next dates stop at 30 days.
    expect(within(screen.getByTestId("patient-sidebar")).queryByText(addDays(today, 45))).toBeNull();
    localStorage.clear();
  });

  it("builds only the entries in view and follows the scroll of the main area", async () => {
    fakeHost({ list_patients: many, list_sessions_in_range: [] });
    renderPage();
    expect((await screen.findByTestId("patients-count")).textContent).toBe("5000 patients");
    await screen.findByText("Patient 0");
    expect(screen.getAllByTestId("patient-entry").length).toBeLessThan(30);
    const list = screen.getByTestId("patients-list");
    expect(list.getAttribute("style")).toContain(`height: ${5000 * 90}px`);
    // jsdom lays nothing out: place the list as if the area had scrolled 4,000 entries down.
    list.getBoundingClientRect = () => ({ top: -90 * 4000 }) as DOMRect;
    act(() => {
      fireEvent.scroll(window);
    });
    expect(screen.getByText("Patient 4000")).toBeTruthy();
    expect(screen.queryByText("Patient 0")).toBeNull();
  });
});
