import { act, fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter, useNavigate } from "react-router";
import { describe, expect, it } from "vitest";
import { I18nProvider } from "../i18n";
import { fakeHost } from "../test/fakes";
import { DiagnosisPanelHost, isConsultationPath } from "./DiagnosisPanelHost";
import { DIAGNOSIS_EVENT, type DiagnosisEventDetail } from "./types";

const result = { patterns: [], herbal_treatment: [], safety_warnings: [] };
const announce = (detail: Partial<DiagnosisEventDetail>) =>
  act(() => {
    window.dispatchEvent(
      new CustomEvent(DIAGNOSIS_EVENT, {
        detail: {
          saved: false,
          patient: null,
          visitId: null,
          visitTime: "09:00",
          visitDurationMin: 60,
          ...detail,
        },
      }),
    );
  });

let go: (path: string) => void = () => {};
function Nav() {
  const navigate = useNavigate();
  go = (p) => navigate(p);
  return null;
}

function renderHost(path: string) {
  fakeHost({ get_clinic_profile: null });
  return render(
    <I18nProvider>
      <MemoryRouter initialEntries={[path]}>
        <Nav />
        <DiagnosisPanelHost />
      </MemoryRouter>
    </I18nProvider>,
  );
}

describe("DiagnosisPanelHost", () => {
  it.each([
    ["/consultation", true],
    ["/consultation?patient_id=p1", true],
    ["/patients/p1/visits/new", true],
    ["/patients/p1/visits", false],
    ["/patients", false],
  ])("%s is a consultation path: %s", (path, yes) =>
    expect(isConsultationPath(path.split("?")[0]!)).toBe(yes),
  );

  it("shows a result while one is held and drops it when the route leaves the consultation", async () => {
    renderHost("/consultation");
    expect(screen.queryByTestId("diagnosis-panel")).toBeNull();
    await announce({ result });
    expect(screen.getByTestId("diagnosis-panel")).toBeTruthy();
    await announce({ result: null });
    expect(screen.queryByTestId("diagnosis-panel")).toBeNull();
    await announce({ result });
    await act(async () => go("/patients"));
    expect(screen.queryByTestId("diagnosis-panel")).toBeNull();
  });

  it("keeps a result closed with New closed when the page announces it again", async () => {
    renderHost("/consultation");
    await announce({ result });
    fireEvent.click(screen.getByText("New"));
    expect(screen.queryByTestId("diagnosis-panel")).toBeNull();
    await announce({ result, visitTime: "10:00" });
    expect(screen.queryByTestId("diagnosis-panel")).toBeNull();
    await announce({ result: { ...result } });
    expect(screen.getByTestId("diagnosis-panel")).toBeTruthy();
  });
});
