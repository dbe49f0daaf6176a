import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { PlanSession } from "../host";
import { I18nProvider } from "../i18n";
import { PlanCalendar } from "./PlanCalendar";

const session = (id: string, date: string, over: Partial<PlanSession> = {}): PlanSession => ({
  id,
  plan_id: "p",
  patient_id: "pt",
  kind: "acupuncture",
  scheduled_date: date,
  scheduled_time: "09:00",
  duration_min: 60,
  completed_at: null,
  notes: null,
  ...over,
});

const savedTz = process.env.TZ;
afterEach(() => {
  if (savedTz === undefined) delete process.env.TZ;
  else process.env.TZ = savedTz;
  localStorage.clear();
});

function renderCalendar(sessions: PlanSession[], startedOn: string | null, onDayClick = vi.fn()) {
  render(
    <I18nProvider>
      <PlanCalendar sessions={sessions} startedOn={startedOn} endsOn="2024-03-25" onDayClick={onDayClick} />
    </I18nProvider>,
  );
  return onDayClick;
}

describe("PlanCalendar", () => {
  it.each(["Asia/Shanghai", "America/New_York"])(
    "in %s opens on the start month and puts 10 March in its cell",
    (zone) => {
      process.env.TZ = zone;
      const five = ["a", "b", "c", "d", "e"].map((id) =>
        session(id, "2024-03-10", { kind: id === "e" ? "herb_refill" : "acupuncture" }),
      );
      const onDayClick = renderCalendar(
        [...five, session("f", "2024-03-11", { completed_at: "x" })],
        "2024-03-01",
      );
      expect(screen.getByTestId("plan-calendar-title").textContent).toBe("March 2024");
      const cell = screen.getByTestId("plan-day-2024-03-10");
      expect(cell.querySelectorAll('[role="img"]')).toHaveLength(3);
      expect(cell.querySelector('[role="img"]')!.getAttribute("aria-label")).toBe("acupuncture 2024-03-10");
      fireEvent.click(cell);
      expect(onDayClick).toHaveBeenCalledWith("2024-03-10", five);
      expect(
        screen.getByTestId("plan-day-2024-03-11").querySelector('[role="img"]')!.getAttribute("title"),
      ).toBe("2024-03-11 09:00 · Acu · 60min · done");
    },
  );

  it("steps from 31 March to 1 February and titles the month in Chinese", () => {
    localStorage.setItem("lgv_locale", "zh");
    renderCalendar([], "2024-03-31");
    expect(screen.getByTestId("plan-calendar-title").textContent).toBe("2024年3月");
    fireEvent.click(screen.getByLabelText("prev month"));
    expect(screen.getByTestId("plan-calendar-title").textContent).toBe("2024年2月");
    expect(screen.getByTestId("plan-day-2024-02-29")).toBeTruthy();
  });

  it("an unreadable start date shows no month instead of failing", () => {
    renderCalendar([session("a", "2024-03-10")], "03/01/2024");
    expect(screen.getByTestId("plan-calendar").getAttribute("data-month")).toBe("none");
    expect(screen.queryByTestId("plan-calendar-title")).toBeNull();
  });
});
