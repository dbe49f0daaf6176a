import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { I18nProvider, useI18n } from "../i18n";
import { fakeHost, fakeService } from "../test/fakes";
import { DiagnosisResultPanel, type DiagnosisResultPanelProps } from "./DiagnosisResultPanel";
import type { DiagnosisResult } from "./types";

const result: DiagnosisResult = {
  patterns: [
    {
      pattern_name_cn: "心脾两虚",
      pattern_name_en: "Heart-spleen deficiency",
      confidence: 0.7,
      framework: "脏腑",
      explanation: "思虑",
    },
    { pattern_name_cn: "肝郁", confidence: 0.71, framework: "脏腑", explanation: "情志" },
  ],
  herbal_treatment: [
    {
      formula_name_cn: "归脾汤",
      formula_name_en: "Gui Pi Tang",
      rationale: "补益心脾",
      composition: [{ herb: "黄芪", herb_en: "Huang Qi", dosage: "15g" }],
    },
  ],
  acupuncture_treatment: [
    {
      point_name_cn: "足三里",
      point_name_en: "Zusanli",
      point_code: "ST36",
      meridian: "胃经",
      indication: "健脾",
    },
  ],
  insurance_codes: {
    icd10_suggestions: [{ code: "G47.00", description: "Insomnia", rationale: "sleep" }],
    cpt_suggestions: [
      { code: "97810", description: "Acupuncture, first 15 min", units: 1 },
      { code: "97811", description: "Acupuncture, each additional 15 min", units: 2 },
    ],
  },
  safety_warnings: [
    { severity: "high", message: "孕妇慎用", message_en: "Caution in pregnancy", herbs_involved: ["当归"] },
    { severity: "moderate", message: "x", herbs_involved: [] },
  ],
  citations: [1, 2, 3, 4].map((n) => ({ book_title: `Book ${n}`, quote: `q${n}` })),
};

const profile = {
  default_cpt_codes: JSON.stringify([
    { code: "97810", description: "a", units: 1, fee: 80 },
    { code: "97811", description: "b", units: 1, fee: 50 },
  ]),
};
const patient = { id: "p1", name: "Ann Lee" };

function LocaleSwitch() {
  const { setLocale } = useI18n();
  return (
    <button type="button" onClick={() => setLocale("zh")}>
      to-zh
    </button>
  );
}

function renderPanel(props: Partial<DiagnosisResultPanelProps> = {}) {
  const all: DiagnosisResultPanelProps = {
    result,
    saved: true,
    patient,
    visitId: "v1",
    visitTime: "10:30",
    visitDurationMin: 45,
    onNewConsultation: () => {},
    ...props,
  };
  const view = render(
    <I18nProvider>
      <MemoryRouter>
        <LocaleSwitch />
        <DiagnosisResultPanel {...all} />
      </MemoryRouter>
    </I18nProvider>,
  );
  const rerender = (next: Partial<DiagnosisResultPanelProps>) =>
    view.rerender(
      <I18nProvider>
        <MemoryRouter>
          <LocaleSwitch />
          <DiagnosisResultPanel {...all} {...next} />
        </MemoryRouter>
      </I18nProvider>,
    );
  return { ...view, rerender };
}

afterEach(() => vi.unstubAllGlobals());
const confirmButton = () => screen.getByText("Confirmed ✓") as HTMLButtonElement;

describe("DiagnosisResultPanel", () => {
  it("shows patterns, the set-apart high warning and three of four citations", async () => {
    fakeHost({ get_clinic_profile: null });
    renderPanel();
    const chips = screen.getAllByTestId("pattern-confidence").map((c) => c.textContent);
    expect(chips).toEqual(["Confidence: 70%", "Confidence: 71%"]);
    expect(screen.getByText("Heart-spleen deficiency")).toBeTruthy();
    expect(document.querySelector('[data-severity="high"]')?.getAttribute("style")).toContain(
      "--status-danger",
    );
    expect(document.querySelector('[data-severity="moderate"]')?.getAttribute("style")).toContain(
      "--status-warn",
    );
    expect(screen.getByText("Caution in pregnancy")).toBeTruthy();
    expect(screen.queryByText("Book 4", { exact: false })).toBeNull();
    fireEvent.click(screen.getByText("Show more (1)"));
    expect(screen.getByText("Book 4", { exact: false })).toBeTruthy();
  });

  it("shows the English twins of warned herbs and citations, and the Chinese where a twin is missing", async () => {
    fakeHost({ get_clinic_profile: null });
    renderPanel({
      result: {
        ...result,
        safety_warnings: [
          {
            severity: "moderate",
            message: "含有毒药物：附子",
            message_en: "Contains toxic herbs: Fu Zi",
            herbs_involved: ["附子"],
            herbs_involved_en: ["Fu Zi"],
          },
          { severity: "high", message: "孕妇慎用", herbs_involved: ["当归"] },
        ],
        citations: [
          {
            book_title: "伤寒论",
            book_title_en: "Treatise on Cold Damage",
            section_title: "辨少阳病",
            section_title_en: "Lesser Yang",
            quote: "口苦",
            quote_en: "A bitter taste",
          },
          { book_title: "金匮要略", quote: "见肝之病" },
        ],
      },
    });
    const safety = screen.getByTestId("diagnosis-safety").textContent ?? "";
    expect(safety).toContain("Contains toxic herbs: Fu Zi (Fu Zi)");
    expect(safety).toContain("(当归)");
    expect(safety).not.toContain("附子");
    const citations = screen.getByTestId("diagnosis-citations").textContent ?? "";
    expect(citations).toContain('《Treatise on Cold Damage》 · Lesser Yang"A bitter taste"');
    expect(citations).toContain('《金匮要略》"见肝之病"');
    fireEvent.click(screen.getByText("to-zh"));
    expect(screen.getByTestId("diagnosis-safety").textContent).toContain("(附子)");
    expect(screen.getByTestId("diagnosis-citations").textContent).toContain('《伤寒论》 · 辨少阳病"口苦"');
  });

  it("prices suggested codes from the clinic defaults and shows Confirmed only after the visit stored them", async () => {
    let fail = true;
    const host = fakeHost({
      get_clinic_profile: profile,
      update_visit_billing: () => (fail ? Promise.reject("database is locked") : true),
    });
    renderPanel();
    expect((await screen.findByTestId("billing-total")).textContent).toBe("Total: $180.00");
    fireEvent.click(confirmButton());
    expect(await screen.findByRole("alert")).toBeTruthy();
    expect(screen.getByRole("alert").textContent).toBe("database is locked");
    expect(screen.queryByTestId("billing-confirmed")).toBeNull();

    fail = false;
    fireEvent.click(screen.getByLabelText("97811"));
    fireEvent.click(confirmButton());
    await screen.findByTestId("billing-confirmed");
    const last = host.calls.filter((c) => c.cmd === "update_visit_billing").at(-1)!.args;
    expect(last.visitId).toBe("v1");
    expect(Object.keys(last.data as object)).toEqual(["icd10_codes", "cpt_codes"]);
    expect(JSON.parse((last.data as { cpt_codes: string }).cpt_codes)).toEqual([
      { code: "97810", description: "Acupuncture, first 15 min", units: 1, fee: 80 },
    ]);
    expect(JSON.parse((last.data as { icd10_codes: string }).icd10_codes)).toEqual([
      { code: "G47.00", description: "Insomnia", rationale: "sleep" },
    ]);
  });

  it("waits for the visit id before a patient's codes can be confirmed", async () => {
    fakeHost({ get_clinic_profile: profile, update_visit_billing: true });
    const view = renderPanel({ visitId: null, saved: false });
    await screen.findByTestId("billing-total");
    expect(confirmButton().disabled).toBe(true);
    expect(screen.queryByTestId("plan-section")).toBeNull();
    view.rerender({ visitId: "v1", saved: true });
    expect(confirmButton().disabled).toBe(false);
    expect(screen.getByTestId("plan-section")).toBeTruthy();
  });

  it("without a patient stores nothing, shows the note and offers no plan", async () => {
    const host = fakeHost({ get_clinic_profile: profile });
    renderPanel({ patient: null, visitId: null, saved: false });
    await screen.findByTestId("billing-total");
    fireEvent.click(confirmButton());
    await screen.findByTestId("billing-confirmed");
    expect(host.calls.map((c) => c.cmd)).toEqual(["get_clinic_profile"]);
    expect(screen.queryByText("Saved")).toBeNull();
    expect(screen.queryByTestId("plan-section")).toBeNull();
  });

  it("activates the edited plan once; a language switch keeps the edits and the activation", async () => {
    const host = fakeHost({ get_clinic_profile: null, create_treatment_plan: { id: "plan1" } });
    fakeService({});
    renderPanel();
    const pointName = screen.getByDisplayValue("Zusanli (足三里)");
    fireEvent.change(pointName, { target: { value: "Zusanli (足三里) edited" } });
    await act(async () => fireEvent.click(screen.getByText("to-zh")));
    expect(screen.getByDisplayValue("Zusanli (足三里) edited")).toBeTruthy();

    fireEvent.click(screen.getByTestId("plan-activate"));
    await screen.findByTestId("plan-activated");
    const data = host.calls.find((c) => c.cmd === "create_treatment_plan")!.args.data as Record<
      string,
      unknown
    >;
    expect(data).toMatchObject({
      patient_id: "p1",
      created_visit_id: "v1",
      weeks: 4,
      acupuncture_cadence: 2,
      herb_cadence_days: 7,
      visit_time: "10:30",
      visit_duration_min: 45,
    });
    expect(JSON.parse(data.acupoints_json as string).points[0].name).toBe("Zusanli (足三里) edited");
    expect(JSON.parse(data.formula_json as string).name).toBe("Gui Pi Tang (归脾汤)");
    expect("notes" in data).toBe(false);
    expect(screen.queryByTestId("plan-section")).toBeNull();
  });

  it("rebuilds untouched proposals in the new language", async () => {
    fakeHost({ get_clinic_profile: null });
    renderPanel();
    expect(screen.getByDisplayValue("Gui Pi Tang (归脾汤)")).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByText("to-zh")));
    await waitFor(() => expect(screen.getByDisplayValue("归脾汤")).toBeTruthy());
  });

  it("shows the refills of a formula whose herbs were all removed, as the host will schedule them", async () => {
    fakeHost({ get_clinic_profile: null });
    renderPanel();
    expect(screen.getByTestId("plan-count-herb").textContent).toBe("4");
    fireEvent.click(screen.getAllByTitle("Delete").at(-1)!);
    expect(screen.queryAllByTestId("plan-herb")).toHaveLength(0);
    expect(screen.getByTestId("plan-count-herb").textContent).toBe("4");
    fireEvent.click(screen.getByText("Remove formula"));
    expect(screen.queryByTestId("plan-count-herb")).toBeNull();
  });

  it("shows the host's message when activation fails and keeps the plan editable", async () => {
    fakeHost({
      get_clinic_profile: null,
      create_treatment_plan: () => Promise.reject("premature end of input"),
    });
    renderPanel();
    fireEvent.change(document.querySelector('input[name="plan-start"]')!, { target: { value: "" } });
    fireEvent.click(screen.getByTestId("plan-activate"));
    await waitFor(() => expect(screen.getByText("premature end of input")).toBeTruthy());
    expect(screen.getByTestId("plan-section")).toBeTruthy();
  });
});
