import { fireEvent, render, screen } from "@testing-library/react";
import { useState, type ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../i18n";
import { PlanContentEditor, PlanScheduleEditor } from "../plans";
import { ComplaintStep } from "./ComplaintStep";
import { PulseStep } from "./PulseStep";
import { TongueDiagram } from "./TongueDiagram";
import { TongueStep } from "./TongueStep";
import type { ZoneKey, ZoneMarks } from "./types";

const inI18n = (node: ReactNode) => render(<I18nProvider>{node}</I18nProvider>);
const none = () => {};
const NO_ZONES: ZoneMarks = { tip: "", center: "", root: "", sides: "" };

function Diagram() {
  const [zones, setZones] = useState(NO_ZONES);
  const toggle = (z: ZoneKey) => setZones((m) => ({ ...m, [z]: m[z] === "abnormal" ? "" : "abnormal" }));
  return <TongueDiagram swatch="#e8a0a0" zones={zones} locale="en" onToggle={toggle} />;
}

describe("tongue zones from the keyboard", () => {
  it("takes each zone once in the tab order and toggles it with Enter and Space", () => {
    inI18n(<Diagram />);
    const zones = screen.getAllByRole("button");
    expect(zones.map((z) => z.getAttribute("aria-label"))).toEqual([
      "舌尖 Heart/Lung",
      "舌中 Spleen/Stomach",
      "舌根 Kidney",
      "舌边 Liver",
    ]);
    expect(zones.every((z) => z.getAttribute("tabindex") === "0")).toBe(true);
    const tip = screen.getByRole("button", { name: "舌尖 Heart/Lung" });
    tip.focus();
    expect(document.activeElement).toBe(tip);
    fireEvent.keyDown(tip, { key: "Enter" });
    expect(tip.getAttribute("aria-pressed")).toBe("true");
    fireEvent.keyDown(tip, { key: " " });
    expect(tip.getAttribute("aria-pressed")).toBe("false");
    const sides = screen.getByRole("button", { name: "舌边 Liver" });
    fireEvent.keyDown(sides, { key: "Enter" });
    expect(screen.getAllByTestId("tongue-zone-sides").map((g) => g.getAttribute("data-marked"))).toEqual([
      "true",
      "true",
    ]);
    fireEvent.keyDown(sides, { key: "a" });
    expect(sides.getAttribute("aria-pressed")).toBe("true");
  });
});

describe("labels name their fields", () => {
  it("in the consultation steps", () => {
    inI18n(
      <>
        <ComplaintStep complaint="" onComplaint={none} pain={3} onPain={none} onNext={none} />
        <TongueStep
          tongue={{ color: "", coating: "", shape: "", moisture: "" }}
          onTongue={none}
          zones={NO_ZONES}
          onToggleZone={none}
          slider={50}
          onSlider={none}
          photo={null}
          onPhoto={none}
          onBack={none}
          onNext={none}
        />
        <PulseStep
          pulse={{ rate: "", quality: "" }}
          onRate={none}
          onToggleQuality={none}
          hand="left"
          onHand={none}
          positions={{}}
          onPosition={none}
          onBack={none}
          onNext={none}
        />
      </>,
    );
    expect(screen.getByLabelText("Complaint").getAttribute("name")).toBe("chief-complaint");
    expect(screen.getByLabelText("Pre-treatment Pain").getAttribute("name")).toBe("pain-pre");
    expect(screen.getByLabelText("Moisture").getAttribute("name")).toBe("moisture");
    for (const group of ["Color", "Coating", "Shape", "Quality (multi-select)"])
      expect(screen.getByRole("group", { name: group })).toBeTruthy();
    expect(screen.getByLabelText("Cun (寸)").getAttribute("name")).toBe("pulse-left-寸");
  });

  it("in the plan editors", () => {
    inI18n(
      <>
        <PlanScheduleEditor
          value={{ startedOn: "2026-01-05", weeks: 4, acupunctureCadence: 2, herbCadenceDays: 14 }}
          onChange={none}
        />
        <PlanContentEditor
          formula={{ name: "四君子汤", herbs: [{ herb: "人参", dose: "9g" }] }}
          acupoints={{
            points: [{ name: "足三里", code: "ST36", laterality: "bilateral", technique: "needle" }],
          }}
          onFormulaChange={none}
          onAcupointsChange={vi.fn()}
        />
      </>,
    );
    expect(screen.getByRole("group", { name: "Acupuncture frequency" })).toBeTruthy();
    expect(screen.getByRole("group", { name: "Herb refill frequency" })).toBeTruthy();
    expect((screen.getByLabelText("Point name") as HTMLInputElement).value).toBe("足三里");
    expect((screen.getByLabelText("Code") as HTMLInputElement).value).toBe("ST36");
    expect((screen.getByLabelText("Formula name") as HTMLInputElement).value).toBe("四君子汤");
    expect((screen.getByLabelText("Dosage") as HTMLInputElement).value).toBe("9g");
  });
});
