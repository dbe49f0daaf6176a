import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import type { Patient, ScheduledSession } from "../host";
import { fakeHost, fakeService, me, renderAt } from "../test/fakes";
import { filterPatients, highlightedPatient, nextSessionDates, showsSidebar } from "./sidebarRules";

// A time zone with daylight-saving changes, so "today" and "+30 days" are tested across them.
const savedTz = process.env.TZ;
beforeAll(() => {
  process.env.TZ = "America/New_York";
});
afterAll(() => {
  process.env.TZ = savedTz;
});

function patient(id: string, name: string, gender: string | null = null): Patient {
  return {
    id,
    name,
    gender,
    first_name: null,
    last_name: null,
    dob: null,
    constitution: null,
    allergies: null,
    notes: null,
    insurance_id: null,
    insurance_policy: null,
    insurance_group: null,
    insurance_plan_id: null,
    phone: null,
    email: null,
    address: null,
    medical_history: null,
    emergency_contact: null,
    insurance_card_front: null,
    insurance_card_back: null,
    created_at: "2024-01-01T00:00:00+00:00",
  };
}

function session(patientId: string, date: string, completed: string | null = null): ScheduledSession {
  return {
    id: `${patientId}-${date}`,
    plan_id: "plan",
    patient_id: patientId,
    patient_name: patientId,
    kind: "acupuncture",
    scheduled_date: date,
    scheduled_time: "09:00",
    duration_min: 60,
    completed_at: completed,
    notes: null,
  };
}

describe("sidebar rules", () => {
  it.each([
    ["/patients", true],
    ["/patients/detail", true],
    ["/patients/p1/visits/v1", true],
    ["/schedule", true],
    ["/schedule/x", true],
    ["/patients/p1/visits", false],
    ["/patients/p1/visits/", false],
    ["/patients/p1/visits/new", false],
    ["/consultation", false],
    ["/knowledge", false],
    ["/patientsx", false],
    ["/home", false],
  ])("%s shows the sidebar: %s", (path, shown) => expect(showsSidebar(path)).toBe(shown));

  it.each([
    ["/patients/detail", "?id=X", "X"],
    ["/patients/X/visits/V", "", "X"],
    ["/consultation", "?patient_id=P", "P"],
    ["/patients/detail", "?patient_id=P", "P"],
    ["/patients", "", null],
  ])("%s%s highlights %s", (path, query, id) =>
    expect(highlightedPatient(path, new URLSearchParams(query))).toBe(id),
  );

  it("takes each patient's earliest open session", () => {
    const map = nextSessionDates([
      session("a", "2024-03-20"),
      session("a", "2024-03-12"),
      session("b", "2024-03-10", "2024-03-10T10:00:00+00:00"),
      session("b", "2024-03-15"),
      session("c", "2024-03-11", "2024-03-11T10:00:00+00:00"),
    ]);
    expect(Object.fromEntries(map)).toEqual({ a: "2024-03-12", b: "2024-03-15" });
  });

  it("filters names case-insensitively and keeps the order", () => {
    const list = [
      patient("1", "Li Wei"),
      patient("2", "Zhang San"),
      patient("3", "Julie"),
      patient("4", "Emily"),
    ];
    expect(filterPatients(list, "LI").map((p) => p.name)).toEqual(["Li Wei", "Julie"]);
    expect(filterPatients(list, "")).toBe(list);
    expect(filterPatients(list, "zz")).toEqual([]);
  });
});

async function signedInAt(path: string, patients: Patient[], sessions: ScheduledSession[] = []) {
  localStorage.setItem("lgv_token", "good");
  fakeService({ "GET /auth/me": { status: 200, body: me } });
  // The host answers the range it is asked for, both ends included.
  const host = fakeHost({
    list_patients: patients,
    list_sessions_in_range: ({ start, end }: Record<string, unknown>) =>
      sessions.filter((s) => s.scheduled_date >= String(start) && s.scheduled_date <= String(end)),
  });
  renderAt(path);
  await screen.findByTestId("patient-sidebar");
  return host;
}

describe("patient sidebar", () => {
  it.each([
    // late evening on the day before spring-forward: UTC has already moved to the next day
    ["spring forward", "2024-03-09T23:30:00-05:00", "2024-03-09", "2024-04-08"],
    // just after midnight, thirty days before the autumn change
    ["fall back", "2024-10-10T00:30:00-04:00", "2024-10-10", "2024-11-09"],
  ])(
    "asks for today through today + 30 local days across a DST change (%s)",
    async (_name, now, start, end) => {
      vi.useFakeTimers({ now: new Date(now), toFake: ["Date"] });
      try {
        const sessions = [session("a", start), session("b", end), session("c", "2024-12-31")];
        const host = await signedInAt(
          "/schedule",
          [patient("a", "Ann"), patient("b", "Bo"), patient("c", "Cy")],
          sessions,
        );
        const bar = within(screen.getByTestId("patient-sidebar"));
        await waitFor(() => expect(bar.getByText(start)).toBeTruthy());
        // The schedule page beside it asks for its own month as well.
        const ranges = host.calls.filter((c) => c.cmd === "list_sessions_in_range").map((c) => c.args);
        expect(ranges).toContainEqual({ start, end });
        expect(bar.getByText(end)).toBeTruthy();
        expect(bar.queryByText("2024-12-31")).toBeNull();
      } finally {
        vi.useRealTimers();
      }
    },
  );

  it("filters, tells an empty list from no match, and highlights the patient in the address", async () => {
    await signedInAt("/patients/detail?id=2", [
      patient("1", "Li Wei"),
      patient("2", "Julie", "female"),
      patient("3", "Zhang"),
    ]);
    const bar = screen.getByTestId("patient-sidebar");
    await within(bar).findByText("Li Wei");
    expect(within(bar).getByText("Julie").closest("a")!.getAttribute("aria-current")).toBe("true");
    expect(within(bar).getByText("Julie").closest("a")!.getAttribute("href")).toBe("/patients/detail?id=2");
    expect(within(bar).getByText("Li Wei").closest("a")!.getAttribute("aria-current")).toBeNull();
    fireEvent.change(within(bar).getByPlaceholderText("Search by name..."), { target: { value: "li" } });
    expect(within(bar).queryByText("Zhang")).toBeNull();
    expect(within(bar).getByText("Julie")).toBeTruthy();
    fireEvent.change(within(bar).getByPlaceholderText("Search by name..."), { target: { value: "nobody" } });
    expect(within(bar).getByText("No patients match your search.")).toBeTruthy();
  });

  it("shows the empty text when there are no patients and ignores a failing session lookup", async () => {
    localStorage.setItem("lgv_token", "good");
    fakeService({ "GET /auth/me": { status: 200, body: me } });
    fakeHost({ list_patients: [] });
    renderAt("/schedule");
    expect(await screen.findByText("No patients")).toBeTruthy();
  });

  it("reloads on a path change and keeps the list shown when the host then fails", async () => {
    localStorage.setItem("lgv_token", "good");
    fakeService({ "GET /auth/me": { status: 200, body: me } });
    let calls = 0;
    fakeHost({
      list_patients: () => {
        calls += 1;
        if (calls > 1) throw "database is locked";
        return [patient("1", "Li Wei")];
      },
      list_sessions_in_range: [],
    });
    renderAt("/schedule");
    await screen.findByTestId("patient-sidebar");
    const bar = () => within(screen.getByTestId("patient-sidebar"));
    const link = await bar().findByText("Li Wei");
    const before = calls;
    act(() => link.closest("a")!.click());
    await waitFor(() => expect(calls).toBeGreaterThan(before));
    expect(bar().getByText("Li Wei")).toBeTruthy();
    expect(bar().queryByText("database is locked")).toBeNull();
  });

  it("builds only the rows in view of a long list, and follows the scroll", async () => {
    const many = Array.from({ length: 2000 }, (_, i) => patient(String(i), `Patient ${i}`));
    await signedInAt("/schedule", many);
    const bar = () => within(screen.getByTestId("patient-sidebar"));
    await bar().findByText("Patient 0");
    // Rows found by their address: a role query over the whole window is costly on a loaded machine.
    const rows = () =>
      Array.from(screen.getByTestId("patient-sidebar").querySelectorAll('a[href^="/patients/detail"]'));
    expect(rows().length).toBeLessThan(40);
    expect(bar().queryByText("Patient 1999")).toBeNull();
    const list = rows()[0]!.parentElement!.parentElement!.parentElement!;
    expect(list.firstElementChild!.getAttribute("style")).toContain("height: 88000px");
    act(() => {
      list.scrollTop = 44 * 1000;
      fireEvent.scroll(list);
    });
    expect(bar().getByText("Patient 1000")).toBeTruthy();
    expect(bar().queryByText("Patient 0")).toBeNull();
    act(() => {
      list.scrollTop = 44 * 2000;
      fireEvent.scroll(list);
    });
    expect(bar().getByText("Patient 1999")).toBeTruthy();
  });

  it("collapses to at most 20 avatars, remembers it, and keeps the filter", async () => {
    const many = Array.from({ length: 25 }, (_, i) => patient(String(i), `Patient ${i}`));
    await signedInAt("/schedule", many);
    const bar = () => screen.getByTestId("patient-sidebar");
    const links = () => Array.from(bar().querySelectorAll("a"));
    await within(bar()).findByText("Patient 24");
    expect(localStorage.getItem("lgv_sidebar_collapsed")).toBe("0");
    act(() => within(bar()).getByTitle("Collapse").click());
    expect(localStorage.getItem("lgv_sidebar_collapsed")).toBe("1");
    expect(links()).toHaveLength(20);
    expect(links()[0]!.getAttribute("title")).toBe("Patient 0");
    act(() => within(bar()).getByTitle("Expand").click());
    fireEvent.change(within(bar()).getByPlaceholderText("Search by name..."), {
      target: { value: "patient 2" },
    });
    act(() => within(bar()).getByTitle("Collapse").click());
    // "Patient 2" and "Patient 20" to "Patient 24"
    expect(links().map((a) => a.getAttribute("title"))).toEqual([
      "Patient 2",
      "Patient 20",
      "Patient 21",
      "Patient 22",
      "Patient 23",
      "Patient 24",
    ]);
  });

  it("opens collapsed after a restart", async () => {
    localStorage.setItem("lgv_sidebar_collapsed", "1");
    await signedInAt("/schedule", [patient("1", "Li Wei")]);
    const bar = within(screen.getByTestId("patient-sidebar"));
    expect(bar.getByTitle("Expand")).toBeTruthy();
    expect(bar.queryByPlaceholderText("Search by name...")).toBeNull();
  });

  it("is not shown on the consultation screen", async () => {
    localStorage.setItem("lgv_token", "good");
    fakeService({ "GET /auth/me": { status: 200, body: me } });
    fakeHost({ list_patients: [] });
    renderAt("/consultation?patient_id=1");
    await screen.findByTestId("consultation-page");
    expect(screen.queryByTestId("patient-sidebar")).toBeNull();
  });
});
