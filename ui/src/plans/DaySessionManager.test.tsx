import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { PlanSession } from "../host";
import { I18nProvider } from "../i18n";
import { fakeHost } from "../test/fakes";
import { DaySessionManager } from "./DaySessionManager";

const session = (over: Partial<PlanSession>): PlanSession => ({
  id: "s1",
  plan_id: "p1",
  patient_id: "pt",
  kind: "acupuncture",
  scheduled_date: "2024-03-10",
  scheduled_time: "10:00",
  duration_min: 45,
  completed_at: null,
  notes: null,
  ...over,
});

function renderDay(sessions: PlanSession[], hasFormula = true) {
  const onChanged = vi.fn();
  const onClose = vi.fn();
  render(
    <I18nProvider>
      <DaySessionManager
        dateKey="2024-03-10"
        sessions={sessions}
        planId="p1"
        patientId="pt"
        hasFormula={hasFormula}
        onClose={onClose}
        onChanged={onChanged}
      />
    </I18nProvider>,
  );
  return { onChanged, onClose };
}

afterEach(() => vi.unstubAllGlobals());

describe("DaySessionManager", () => {
  it("on an empty day opens the add form; a herb pickup sends no time or length, acupuncture the defaults", async () => {
    const host = fakeHost({ add_plan_session: {} });
    const { onChanged } = renderDay([]);
    screen.getByTestId("add-session-form");
    fireEvent.click(screen.getByText("Cancel"));
    screen.getByTestId("add-session-form"); // stays on an empty day
    fireEvent.click(screen.getByText("Herb pickup"));
    expect(screen.queryByLabelText("Time")).toBeNull();
    fireEvent.click(screen.getByText("Save"));
    await waitFor(() => expect(onChanged).toHaveBeenCalledTimes(1));
    expect(host.calls[0]).toEqual({
      cmd: "add_plan_session",
      args: {
        planId: "p1",
        patientId: "pt",
        kind: "herb_refill",
        scheduledDate: "2024-03-10",
        scheduledTime: null,
        durationMin: null,
      },
    });
  });

  it("adds acupuncture at 09:00 for 60 minutes by default, and offers no herb pickup without a formula", async () => {
    const host = fakeHost({ add_plan_session: {} });
    renderDay([], false);
    expect(screen.queryByText("Herb pickup")).toBeNull();
    fireEvent.click(screen.getByText("Save"));
    await waitFor(() => expect(host.calls).toHaveLength(1));
    expect(host.calls[0]!.args).toMatchObject({
      kind: "acupuncture",
      scheduledTime: "09:00",
      durationMin: 60,
    });
  });

  it("retimes a session on its own date; a cleared length is stored as 60", async () => {
    const host = fakeHost({ reschedule_session: true });
    const { onChanged } = renderDay([
      session({}),
      session({ id: "h", kind: "herb_refill", scheduled_time: null, duration_min: null }),
    ]);
    const rows = screen.getAllByTestId("day-session-row");
    expect(rows[1]!.textContent).toContain("— · Pickup");
    expect(rows[1]!.querySelector('[title="Edit"]')).toBeNull();
    fireEvent.click(rows[0]!.querySelector('[title="Edit"]')!);
    expect((screen.getByLabelText("Time") as HTMLInputElement).value).toBe("10:00");
    fireEvent.change(screen.getByLabelText("Time"), { target: { value: "11:15" } });
    fireEvent.change(screen.getByLabelText("Length"), { target: { value: "" } });
    fireEvent.click(screen.getByText("Save"));
    await waitFor(() => expect(onChanged).toHaveBeenCalled());
    expect(host.calls[0]).toEqual({
      cmd: "reschedule_session",
      args: { sessionId: "s1", scheduledDate: "2024-03-10", scheduledTime: "11:15", durationMin: 60 },
    });
    expect(screen.queryByTestId("session-time-editor")).toBeNull();
  });

  it.each([
    [
      "mark done",
      (rows: HTMLElement[]) => fireEvent.click(rows[0]!.querySelector('[title="Mark done"]')!),
      "complete_session",
    ],
    [
      "retime",
      (rows: HTMLElement[]) => {
        fireEvent.click(rows[0]!.querySelector('[title="Edit"]')!);
        fireEvent.click(screen.getByText("Save"));
      },
      "reschedule_session",
    ],
    [
      "delete",
      (rows: HTMLElement[]) => {
        fireEvent.click(rows[0]!.querySelector('[title="Delete"]')!);
        fireEvent.click(screen.getByText("Confirm"));
      },
      "delete_session",
    ],
  ])("a failed %s shows the host's message and keeps the dialog as it was", async (_, act, cmd) => {
    fakeHost({ [cmd]: () => Promise.reject("database is locked") });
    const { onChanged } = renderDay([session({})]);
    act(screen.getAllByTestId("day-session-row"));
    expect((await screen.findByRole("alert")).textContent).toBe("database is locked");
    expect(onChanged).not.toHaveBeenCalled();
    if (cmd === "reschedule_session") screen.getByTestId("session-time-editor");
    if (cmd === "delete_session") screen.getByText("Cancel this appointment?");
  });

  it("Esc closes the confirmation first, then the dialog", () => {
    fakeHost({});
    const { onClose } = renderDay([session({})]);
    fireEvent.click(screen.getAllByTestId("day-session-row")[0]!.querySelector('[title="Delete"]')!);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByText("Cancel this appointment?")).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(document, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
