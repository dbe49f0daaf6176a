import { fireEvent, render, screen, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Visit } from "../host";
import { I18nProvider } from "../i18n";
import { fakeHost } from "../test/fakes";
import { VisitDetailPage } from "./VisitDetailPage";
import { VisitsPage } from "./VisitsPage";

const visit = (over: Partial<Visit>): Visit => ({
  id: "v1",
  patient_id: "ann",
  date: "2024-03-10",
  time: "09:00",
  duration_min: 60,
  chief_complaint: "Insomnia",
  symptoms: '["insomnia"]',
  tongue: JSON.stringify({ color: "淡红", moisture: "适中", has_photo: false }),
  pulse: JSON.stringify({ quality: "浮,数" }),
  diagnosis: JSON.stringify({
    patterns: [
      {
        pattern_name_cn: "心脾两虚",
        pattern_name_en: "Heart-spleen deficiency",
        confidence: 0.856,
        framework: "zangfu",
      },
    ],
  }),
  treatment_plan: null,
  notes: null,
  pain_scale_pre: 0,
  pain_scale_post: null,
  treatment_start: null,
  treatment_end: null,
  icd10_codes: null,
  cpt_codes: null,
  insurer_id: null,
  insurance_plan_id: null,
  report_draft: null,
  report_draft_en: null,
  created_at: "2024-03-10T09:00:00+00:00",
  ...over,
});

function renderAt(path: string) {
  return render(
    <I18nProvider>
      <MemoryRouter initialEntries={[path]}>
        <Routes>
          <Route path="/patients/:patientId/visits" element={<VisitsPage />} />
          <Route path="/patients/:patientId/visits/:visitId" element={<VisitDetailPage />} />
        </Routes>
      </MemoryRouter>
    </I18nProvider>,
  );
}

const hrefs = () =>
  within(screen.getByTestId("visit-documents"))
    .getAllByRole("link")
    .map((a) => a.getAttribute("href"));

afterEach(() => vi.unstubAllGlobals());

describe("VisitDetailPage", () => {
  it("a visit reached under another patient's address links its documents to its own patient", async () => {
    const codes = {
      icd10_codes: '[{"code":"G47.00","description":"Insomnia"}]',
      cpt_codes: '[{"code":"97810","units":1,"fee":80}]',
    };
    fakeHost({
      get_visit: visit(codes),
      get_patient: (a: Record<string, unknown>) => ({
        id: a.id,
        name: a.id === "ann" ? "Ann Lee" : "Bo Wang",
      }),
    });
    renderAt("/patients/bo/visits/v1");
    await screen.findByTestId("visit-record");
    expect(hrefs()).toEqual([
      "/reports?visitId=v1&type=superbill",
      "/reports?visitId=v1&type=soap",
      "/reports?visitId=v1&type=clinical",
      "/claim?visitId=v1&patientId=ann",
      "/letters?visitId=v1&patientId=ann&type=prior_auth",
      "/letters?visitId=v1&patientId=ann&type=appeal",
    ]);
    expect(screen.getByTestId("visit-back").textContent).toBe("← Ann Lee");
    expect(screen.getByTestId("visit-back").getAttribute("href")).toBe("/patients/detail?id=ann");
    expect(screen.getByTestId("visit-billing").textContent).toContain("97810 ×1 ($80)");
    expect(screen.getByTestId("visit-billing").textContent).toContain("0/10");
  });

  it("reads the findings and shows five buttons without billing codes", async () => {
    fakeHost({ get_visit: visit({}), get_patient: { id: "ann", name: "Ann Lee" } });
    renderAt("/patients/ann/visits/v1");
    await screen.findByTestId("visit-record");
    expect(hrefs()).toHaveLength(5);
    expect(screen.getByTestId("visit-tongue").textContent).toBe("Color: Pale red · Moisture: Normal");
    expect(screen.getByTestId("visit-pulse").textContent).toBe("Quality: Floating, Rapid");
    expect(screen.getByTestId("visit-patterns").textContent).toContain("86%");
  });

  it("tells the prescribed formula from the service's alternative", async () => {
    const diagnosis = JSON.stringify({
      patterns: [],
      herbal_treatment: [
        {
          formula_name_cn: "右归丸",
          formula_name_en: "You Gui Wan",
          composition: [{ herb: "熟地黄", dosage: "24g" }],
        },
        { formula_name_cn: "独活寄生汤", formula_name_en: "Du Huo Ji Sheng Tang" },
      ],
    });
    fakeHost({ get_visit: visit({ diagnosis }), get_patient: { id: "ann", name: "Ann Lee" } });
    renderAt("/patients/ann/visits/v1");
    const herbal = await screen.findByTestId("visit-herbal");
    const prescribed = within(herbal).getByTestId("visit-formula-prescribed");
    expect(prescribed.textContent).toContain("You Gui Wan (右归丸)");
    expect(prescribed.textContent).not.toContain("Alternative");
    const alternatives = within(herbal).getAllByTestId("visit-formula-alternative");
    expect(alternatives.map((a) => a.textContent)).toEqual([
      "Alternative suggested, not prescribedDu Huo Ji Sheng Tang (独活寄生汤)",
    ]);
  });

  it("a visit without a diagnosis has no document buttons but its intake and billing card", async () => {
    fakeHost({ get_visit: visit({ diagnosis: "not json", pain_scale_pre: null }), get_patient: null });
    renderAt("/patients/ann/visits/v1");
    await screen.findByTestId("visit-record");
    expect(screen.queryByTestId("visit-documents")).toBeNull();
    expect(screen.queryByTestId("visit-patterns")).toBeNull();
    screen.getByTestId("visit-intake");
    screen.getByText("Billing Codes");
    expect(screen.getByTestId("visit-back").textContent).toBe("← ");
  });

  it.each([
    ["answers null", null],
    ["fails", () => Promise.reject("no such table: visits")],
  ])("shows Visit not found when get_visit %s", async (_, answer) => {
    fakeHost({ get_visit: answer });
    renderAt("/patients/ann/visits/v1");
    await screen.findByTestId("visit-not-found");
  });
});

describe("VisitsPage", () => {
  it("selects the newest visit on arrival and another on click", async () => {
    fakeHost({
      get_patient: { id: "ann", name: "Ann Lee" },
      list_visits: [visit({ id: "v2", chief_complaint: "Headache", date: "2024-04-01" }), visit({})],
    });
    renderAt("/patients/ann/visits");
    await screen.findByTestId("visit-record");
    expect(screen.getByTestId("visits-heading").textContent).toBe("Visit History (2)");
    expect(screen.getByTestId("visit-intake").textContent).toContain("Headache");
    fireEvent.click(screen.getAllByTestId("visit-list-entry")[1]!);
    expect(screen.getByTestId("visit-intake").textContent).toContain("Insomnia");
  });

  it("a failed load shows an empty list, the text to pick a visit and the host's message", async () => {
    fakeHost({
      get_patient: { id: "ann", name: "Ann Lee" },
      list_visits: () => Promise.reject("database is locked"),
    });
    renderAt("/patients/ann/visits");
    await screen.findByText("Select a visit from the list to view details");
    expect(screen.getByTestId("visits-heading").textContent).toBe("Visit History (0)");
    screen.getByText("database is locked");
  });
});
