import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../i18n";
import { PlanContentEditor } from "./PlanContentEditor";
import { PlanScheduleEditor } from "./PlanScheduleEditor";
import type { PlanAcupoints, PlanFormula, PlanScheduleValue } from "./types";

function Schedule({ hasFormula, start }: { hasFormula: boolean; start: PlanScheduleValue }) {
  const [value, setValue] = useState(start);
  return <PlanScheduleEditor value={value} onChange={setValue} hasFormula={hasFormula} />;
}

describe("PlanScheduleEditor", () => {
  it("previews the host's dates and hides everything about refills without a formula", () => {
    const start = { startedOn: "2024-01-29", weeks: 2, acupunctureCadence: 3, herbCadenceDays: 28 };
    const view = render(
      <I18nProvider>
        <Schedule hasFormula start={start} />
      </I18nProvider>,
    );
    expect(screen.getByTestId("plan-count-acu").textContent).toBe("6");
    expect(screen.getByTestId("plan-count-herb").textContent).toBe("1");
    expect(screen.getByTestId("plan-end-date").textContent).toBe("2024-02-12");
    fireEvent.click(screen.getByText("1/wk"));
    expect(screen.getByTestId("plan-count-acu").textContent).toBe("2");
    view.unmount();

    render(
      <I18nProvider>
        <Schedule hasFormula={false} start={start} />
      </I18nProvider>,
    );
    expect(screen.queryByTestId("plan-count-herb")).toBeNull();
    expect(screen.queryByText("Weekly")).toBeNull();
    fireEvent.click(screen.getByText("Preview dates"));
    expect(screen.getByTestId("plan-dates").textContent).toBe(
      "Acupoints2024-01-292024-01-312024-02-022024-02-052024-02-072024-02-09",
    );
  });
});

describe("PlanContentEditor", () => {
  function Content({ onShowDetail }: { onShowDetail?: (kind: string, name: string) => void }) {
    const [formula, setFormula] = useState<PlanFormula | null>({
      name: "归脾汤",
      herbs: [{ herb: "", dose: "" }],
    });
    const [acupoints, setAcupoints] = useState<PlanAcupoints | null>({
      points: [{ name: "足三里", laterality: "bilateral", technique: "needle", retention_min: 20 }],
    });
    return (
      <>
        <PlanContentEditor
          formula={formula}
          acupoints={acupoints}
          onFormulaChange={setFormula}
          onAcupointsChange={setAcupoints}
          onShowDetail={onShowDetail}
        />
        <pre data-testid="docs">{JSON.stringify({ formula, acupoints })}</pre>
      </>
    );
  }
  const docs = () =>
    JSON.parse(screen.getByTestId("docs").textContent ?? "{}") as {
      formula: PlanFormula | null;
      acupoints: PlanAcupoints;
    };

  it("offers detail buttons only with a handler and a name", () => {
    const onShowDetail = vi.fn();
    const view = render(
      <I18nProvider>
        <Content onShowDetail={onShowDetail} />
      </I18nProvider>,
    );
    expect(screen.getAllByTitle("View details")).toHaveLength(1);
    fireEvent.click(screen.getByTitle("View formula details"));
    fireEvent.click(screen.getByTitle("View details"));
    expect(onShowDetail.mock.calls).toEqual([
      ["formula", "归脾汤"],
      ["acupoint", "足三里"],
    ]);
    view.unmount();
    render(
      <I18nProvider>
        <Content />
      </I18nProvider>,
    );
    expect(screen.queryByTitle("View details")).toBeNull();
  });

  it("clears retention to no key, switches laterality and removes the formula", () => {
    render(
      <I18nProvider>
        <Content />
      </I18nProvider>,
    );
    fireEvent.change(screen.getByPlaceholderText("Retain"), { target: { value: "" } });
    fireEvent.click(screen.getByText("L"));
    expect(docs().acupoints.points[0]).toEqual({ name: "足三里", laterality: "left", technique: "needle" });
    fireEvent.click(screen.getByText("Remove formula"));
    expect(docs().formula).toBeNull();
    fireEvent.click(screen.getByText("+ Add formula"));
    expect(docs().formula).toEqual({ herbs: [] });
  });
});
