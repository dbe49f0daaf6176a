import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { api } from "../api";
import { ReportsPage } from "./ReportsPage";
import { clinic, cpt, diagnosis, icd10, patient, visit } from "./test/fixtures";
import { renderPage, savedHead } from "./test/renderPage";

const letterDraft = {
  letterType: "appeal",
  sections: { introduction: "Dear reviewer" },
  claimReference: "CLM-1",
};
const stored = visit({
  insurance_plan_id: "plan-1",
  treatment_start: "09:00",
  treatment_end: null,
  icd10_codes: JSON.stringify(icd10),
  cpt_codes: JSON.stringify(cpt),
  diagnosis: JSON.stringify(diagnosis),
  chief_complaint: "Low back pain",
  report_draft: JSON.stringify({ letter_draft_appeal: letterDraft }),
});

function answers(v = stored, extra: Record<string, unknown> = {}) {
  return {
    get_visit: v,
    get_clinic_profile: clinic,
    get_patient: patient(),
    list_visits: [v],
    update_visit_billing: true,
    list_claim_files: [],
    save_patient_file_bytes: (args: Record<string, unknown>) => `/data/claims/p1/${String(args.filename)}`,
    ...extra,
  };
}

beforeEach(() => {
  vi.spyOn(api, "getPlan").mockResolvedValue({
    name: "PPO",
    insurer_name: "Aetna",
    coverage_rules: { time_documentation: true, covered_icd10_prefixes: ["M54"] },
  } as never);
});
afterEach(() => vi.useRealTimers());

describe("reports page: superbill", () => {
  it("previews the procedure table with padded cells, each header aligned with its column", async () => {
    renderPage("/reports?visitId=v1&type=superbill", "/reports", <ReportsPage />, answers());
    const table = await screen.findByTestId("superbill-procedures");
    const align = (cell: Element) => cell.className.match(/text-(left|center|right)/)?.[1] ?? "left";
    const heads = Array.from(table.querySelectorAll("th"));
    const firstRow = Array.from(table.querySelectorAll("tbody tr")[0]!.querySelectorAll("td"));
    expect(heads.map((h) => h.textContent)).toEqual(["Code", "Description", "Units", "Fee", "Total"]);
    expect(heads.map(align)).toEqual(firstRow.map(align));
    expect(firstRow.map((c) => c.textContent)).toEqual([
      "97810",
      "Acupuncture, initial 15 min",
      "1",
      "$80.00",
      "$80.00",
    ]);
    for (const cell of [...heads, ...table.querySelectorAll("td")]) expect(cell.className).toMatch(/\bpx-\d/);
  });
  it("shows the plan's warnings in order and drops the time warning once both times are filled", async () => {
    renderPage("/reports?visitId=v1&type=superbill", "/reports", <ReportsPage />, answers());
    const box = await screen.findByTestId("compliance-warnings");
    expect(
      within(box)
        .getAllByText(/^• /)
        .map((e) => e.textContent),
    ).toEqual([
      "• Aetna — PPO: Treatment start/end times are required for timed CPT codes",
      "• Aetna — PPO: ICD-10 codes may not be covered — G44.2",
    ]);
    fireEvent.change(screen.getByLabelText("Treatment End"), { target: { value: "09:45" } });
    await waitFor(() => expect(screen.queryByText(/start\/end times/)).toBeNull());
    expect(screen.getByText(/Attention Required \(1\)/)).toBeTruthy();
  });

  it("saves the draft with the letter drafts kept and an emptied start time left out", async () => {
    const host = renderPage("/reports?visitId=v1", "/reports", <ReportsPage />, answers());
    const start = await screen.findByLabelText("Treatment Start");
    fireEvent.change(start, { target: { value: "" } });
    await waitFor(() => expect(start).toHaveProperty("value", ""));
    await userEvent.click(screen.getByRole("button", { name: "Save Draft" }));
    await screen.findByText("Settings saved");
    const data = host.called("update_visit_billing")[0]?.args.data as Record<string, string>;
    expect(data).not.toHaveProperty("treatment_start");
    expect(JSON.parse(data.report_draft ?? "{}")).toEqual({
      letter_draft_appeal: letterDraft,
      soapS: "Low back pain",
      soapO: "",
      soapA: "Spleen Qi Deficiency — zangfu, 82%",
      soapP: "Zusanli (ST36)\nFormula: Si Jun Zi Tang",
    });
    expect(JSON.parse(data.cpt_codes ?? "[]")).toEqual(cpt);
  });

  it("shows the host's message when the draft cannot be saved", async () => {
    renderPage(
      "/reports?visitId=v1",
      "/reports",
      <ReportsPage />,
      answers(stored, { update_visit_billing: () => Promise.reject("database is locked") }),
    );
    await userEvent.click(await screen.findByRole("button", { name: "Save Draft" }));
    expect((await screen.findByRole("alert")).textContent).toBe(
      "The draft could not be saved: database is locked",
    );
    expect(screen.queryByText("Settings saved")).toBeNull();
  });

  it("exports the PDF of the codes as edited into the patient's folder", async () => {
    const host = renderPage("/reports?visitId=v1", "/reports", <ReportsPage />, answers());
    await userEvent.clear(await screen.findByLabelText("CPT units 2"));
    await userEvent.type(screen.getByLabelText("CPT units 2"), "4");
    await userEvent.click(screen.getByRole("button", { name: "Save PDF" }));
    await screen.findByText("Saved to patient folder");
    const saved = host.called("save_patient_file_bytes")[0]?.args ?? {};
    expect(saved.patientId).toBe("p1");
    expect(saved.filename).toBe("Superbill_李伟_2025-01-09.pdf");
    expect(savedHead(saved)).toBe("%PDF-");
    expect(host.called("update_visit_billing")).toEqual([]);
  });

  it("asks before replacing a file of the same name, and keeps it when told to (Esc included)", async () => {
    const host = renderPage(
      "/reports?visitId=v1",
      "/reports",
      <ReportsPage />,
      answers(stored, {
        list_claim_files: [
          { filename: "Superbill_李伟_2025-01-09.pdf", path: "/x", size_bytes: 1, created_at: 1 },
        ],
      }),
    );
    await userEvent.click(await screen.findByRole("button", { name: "Save PDF" }));
    expect((await screen.findByRole("dialog")).textContent).toContain(
      "Superbill_李伟_2025-01-09.pdf is already in the patient's folder. Replace it?",
    );
    await userEvent.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(host.called("save_patient_file_bytes")).toEqual([]);
    await userEvent.click(screen.getByRole("button", { name: "Save PDF" }));
    await userEvent.click(await screen.findByRole("button", { name: "Confirm" }));
    await screen.findByText("Saved to patient folder");
    expect(host.called("save_patient_file_bytes")).toHaveLength(1);
  });

  it("names the file after the visit when another visit has the same date", async () => {
    const other = visit({ id: "0f1e2d3c-aaaa-4bbb-8ccc-000000000000" });
    const host = renderPage(
      "/reports?visitId=v1&type=soap",
      "/reports",
      <ReportsPage />,
      answers(stored, { list_visits: [stored, other] }),
    );
    await userEvent.click(await screen.findByRole("button", { name: "Save PDF" }));
    await screen.findByText("Saved to patient folder");
    expect(host.called("save_patient_file_bytes")[0]?.args.filename).toBe("SOAP_李伟_2025-01-09_v1.pdf");
  });
});

describe("reports page: refinement", () => {
  const english = visit({
    ...stored,
    report_draft_en: JSON.stringify({
      soapS: "English S",
      soapO: "",
      soapA: "",
      soapP: "",
      translatedAt: "2025-03-04T15:20:11.123Z",
    }),
  });

  it("in Chinese shows the base texts, asks before re-refining, and sends nothing when cancelled", async () => {
    const translate = vi.spyOn(api, "translateReport");
    renderPage("/reports?visitId=v1&type=soap", "/reports", <ReportsPage />, answers(english), "zh");
    await userEvent.click(await screen.findByRole("button", { name: "重新润色" }));
    expect(screen.getByRole("dialog").textContent).toContain("英文版的编辑内容将被覆盖。");
    await userEvent.click(screen.getByRole("button", { name: "取消" }));
    expect(translate).not.toHaveBeenCalled();
    expect(screen.getByDisplayValue("Low back pain")).toBeTruthy();
  });

  it("in English edits the English texts and stores a new refinement", async () => {
    vi.spyOn(api, "translateReport").mockResolvedValue({
      english: { soapS: "Refined S", soapA: "Refined A" },
    } as never);
    const host = renderPage(
      "/reports?visitId=v1&type=clinical",
      "/reports",
      <ReportsPage />,
      answers(english),
    );
    expect(await screen.findByLabelText("Subjective (S) — English")).toHaveProperty("value", "English S");
    await userEvent.click(screen.getByRole("button", { name: "Re-refine" }));
    await userEvent.click(screen.getByRole("button", { name: "Confirm" }));
    await screen.findByText("Refined");
    expect(screen.getByLabelText("Subjective (S) — English")).toHaveProperty("value", "Refined S");
    const stored = JSON.parse(
      String(
        (host.called("update_visit_billing")[0]?.args.data as { report_draft_en: string }).report_draft_en,
      ),
    );
    expect(Object.keys(stored)).toEqual(["soapS", "soapO", "soapA", "soapP", "translatedAt"]);
    expect(stored.soapO).toBe("");
    expect(stored.translatedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });
});
