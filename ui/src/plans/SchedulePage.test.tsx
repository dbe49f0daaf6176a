import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ScheduledSession } from "../host";
import { I18nProvider } from "../i18n";
import { localDateKey } from "../lib/dates";
import { fakeHost } from "../test/fakes";
import { SchedulePage } from "./SchedulePage";

const today = localDateKey();
const s = (id: string, time: string | null, over: Partial<ScheduledSession> = {}): ScheduledSession => ({
  id,
  plan_id: "p",
  patient_id: `pt-${id}`,
  patient_name: `Patient ${id}`,
  kind: "acupuncture",
  scheduled_date: today,
  scheduled_time: time,
  duration_min: 60,
  completed_at: null,
  notes: null,
  ...over,
});

function renderSchedule() {
  return render(
    <I18nProvider>
      <MemoryRouter>
        <SchedulePage />
      </MemoryRouter>
    </I18nProvider>,
  );
}

afterEach(() => vi.unstubAllGlobals());

describe("SchedulePage", () => {
  it("draws the day's blocks with the conflict mark and the chips, and counts the figures", async () => {
    fakeHost({
      list_sessions_in_range: [
        s("a", "09:00"),
        s("b", "09:30", { duration_min: 30 }),
        s("c", "10:00"),
        s("h", null, { kind: "herb_refill" }),
      ],
    });
    renderSchedule();
    fireEvent.click(screen.getByText("Day"));
    await waitFor(() => expect(screen.getAllByTestId("schedule-block")).toHaveLength(3));
    const marks = screen
      .getAllByTestId("schedule-block")
      .map((b) => [b.textContent, b.getAttribute("data-conflict")]);
    expect(marks).toEqual([
      ["09:00 Patient a ⚠60 min", "true"],
      ["09:30 Patient b ⚠", "true"],
      ["10:00 Patient c60 min", "false"],
    ]);
    // The two overlapping blocks share the column side by side, each at its own time; the third has it whole.
    const boxes = screen
      .getAllByTestId("schedule-block")
      .map((b) => [b.style.top, b.style.left, b.style.width]);
    expect(boxes).toEqual([
      ["48px", "calc(52px + 0 * (100% - 60px))", "calc(0.5 * (100% - 60px))"],
      ["72px", "calc(52px + 0.5 * (100% - 60px))", "calc(0.5 * (100% - 60px))"],
      ["96px", "calc(52px + 0 * (100% - 60px))", "calc(1 * (100% - 60px))"],
    ]);
    expect(screen.getByTestId("schedule-chip").textContent).toContain("Patient h · Pickup");
    expect(screen.getByTestId("figure-upcoming").textContent).toContain("4");
    expect(screen.getAllByTestId("schedule-today-row")).toHaveLength(4);
  });

  it("warns before moving into an overlapping slot; a failed move keeps the dialog with the host's message", async () => {
    let fail = true;
    const host = fakeHost({
      list_sessions_in_range: [s("a", "09:00"), s("b", "11:00")],
      reschedule_session: () => (fail ? Promise.reject("database is locked") : true),
    });
    renderSchedule();
    fireEvent.click(screen.getByText("Day"));
    await waitFor(() => expect(screen.getAllByTestId("schedule-block")).toHaveLength(2));
    fireEvent.click(screen.getAllByTestId("schedule-block")[1]!);
    const dialog = screen.getByTestId("reschedule-dialog");
    fireEvent.change(within(dialog).getByLabelText("New time"), { target: { value: "09:30" } });
    fireEvent.click(within(dialog).getByText("Save"));
    expect(screen.getByTestId("conflict-warning").textContent).toBe("Overlaps Patient a at 09:00. Continue?");
    expect(host.calls.some((c) => c.cmd === "reschedule_session")).toBe(false);
    fireEvent.click(screen.getByText("Confirm"));
    expect((await within(dialog).findByRole("alert")).textContent).toBe("database is locked");
    fail = false;
    fireEvent.click(within(dialog).getByText("Save"));
    fireEvent.click(screen.getByText("Confirm"));
    await waitFor(() => expect(screen.queryByTestId("reschedule-dialog")).toBeNull());
    expect(host.calls.filter((c) => c.cmd === "reschedule_session").at(-1)!.args).toEqual({
      sessionId: "b",
      scheduledDate: today,
      scheduledTime: "09:30",
      durationMin: 60,
    });
  });

  it("moves a herb refill without a warning and without time or length", async () => {
    const host = fakeHost({
      list_sessions_in_range: [s("a", "09:00"), s("h", null, { kind: "herb_refill", duration_min: null })],
      reschedule_session: true,
    });
    renderSchedule();
    const chip = await screen.findByText(/Pickup Patient h/);
    fireEvent.click(chip);
    const dialog = screen.getByTestId("reschedule-dialog");
    expect(within(dialog).queryByLabelText("New time")).toBeNull();
    fireEvent.click(within(dialog).getByText("Save"));
    await waitFor(() => expect(screen.queryByTestId("reschedule-dialog")).toBeNull());
    expect(host.calls.find((c) => c.cmd === "reschedule_session")!.args).toEqual({
      sessionId: "h",
      scheduledDate: today,
      scheduledTime: null,
      durationMin: null,
    });
  });
});
