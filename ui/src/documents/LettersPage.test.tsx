import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { api } from "../api";
import { LettersPage } from "./LettersPage";
import { clinic, cpt, icd10, patient, visit } from "./test/fixtures";
import { renderPage, savedHead } from "./test/renderPage";

const reportTexts = { soapS: "S text", soapO: "O text" };
const plain = visit({
  icd10_codes: JSON.stringify(icd10),
  cpt_codes: JSON.stringify(cpt),
  insurer_id: "ins-1",
  report_draft: JSON.stringify(reportTexts),
});
const sessions = [
  ...Array.from({ length: 10 }, (_, i) => ({ id: `s${i}`, kind: "acupuncture", completed_at: null })),
  { id: "done", kind: "acupuncture", completed_at: "2025-01-02T00:00:00+00:00" },
];

function answers(v = plain, extra: Record<string, unknown> = {}) {
  return {
    get_visit: v,
    get_clinic_profile: clinic,
    get_patient: patient(),
    get_active_plan: { id: "plan-1", acupuncture_cadence: 3 },
    list_plan_sessions: sessions,
    update_visit_billing: true,
    list_claim_files: [],
    save_patient_file_bytes: (args: Record<string, unknown>) => `/data/claims/p1/${String(args.filename)}`,
    ...extra,
  };
}

const path = "/letters?visitId=v1&patientId=p1&type=prior_auth";
const written = {
  re_line: "RE: Request",
  introduction: "<b>Dear</b> reviewer,\nplease approve.",
  conclusion: "Thanks",
};

beforeEach(() => {
  vi.spyOn(api, "getInsurer").mockResolvedValue({
    name: "Aetna",
    plans: [{ name: "PPO", insurer_name: "Aetna", prior_auth_rules: { after: 12 } }],
  } as never);
});

describe("letters page", () => {
  it("takes the request's defaults from the active plan when no letter is stored", async () => {
    renderPage(path, "/letters", <LettersPage />, answers());
    expect(await screen.findByLabelText("Sessions Requested")).toHaveProperty("value", "10");
    expect(screen.getByLabelText("Treatment Frequency")).toHaveProperty("value", "up to 3x/week for 4 weeks");
    expect(screen.getByText("To: Aetna")).toBeTruthy();
  });

  it("shows the generated letter as text with its line breaks and stores it beside the report's texts", async () => {
    const generate = vi.spyOn(api, "generateLetter").mockResolvedValue({ sections: written } as never);
    const host = renderPage(path, "/letters", <LettersPage />, answers());
    await userEvent.click(await screen.findByRole("button", { name: "AI Generate" }));
    await screen.findByText("Letter generated successfully");
    const body = generate.mock.calls[0]?.[0] as Record<string, unknown>;
    expect(body.sessions_requested).toBe(10);
    expect(body.treatment_frequency).toBe("up to 3x/week for 4 weeks");
    expect(body.prior_auth_rules).toEqual({ after: 12 });
    const preview = screen.getByTestId("letter-preview");
    expect(preview.querySelector("b")?.textContent).toBe("Patient:");
    expect(preview.textContent).toContain("<b>Dear</b> reviewer,\nplease approve.");
    const draft = JSON.parse(
      String((host.called("update_visit_billing")[0]?.args.data as { report_draft: string }).report_draft),
    );
    expect(draft).toEqual({
      ...reportTexts,
      letter_draft_prior_auth: {
        letterType: "prior_auth",
        sections: written,
        sessionsRequested: 10,
        treatmentFrequency: "up to 3x/week for 4 weeks",
      },
    });
  });

  it("keeps the sections when a reply has none, and shows failures in the danger colours", async () => {
    const stored = visit({
      ...plain,
      report_draft: JSON.stringify({
        letter_draft_prior_auth: { letterType: "prior_auth", sections: written },
      }),
    });
    vi.spyOn(api, "generateLetter").mockResolvedValue({ detail: "ok" } as never);
    const host = renderPage(path, "/letters", <LettersPage />, answers(stored));
    await userEvent.click(await screen.findByRole("button", { name: "AI Generate" }));
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toBe("The letter service answered without letter sections");
    expect(alert.getAttribute("style")).toContain("var(--status-danger)");
    expect(screen.getByLabelText("Subject Line")).toHaveProperty("value", "RE: Request");
    expect(host.called("update_visit_billing")).toEqual([]);
    expect(host.called("get_active_plan")).toEqual([]);
  });

  it("warns when the letter was generated but its draft could not be stored", async () => {
    vi.spyOn(api, "generateLetter").mockResolvedValue({ sections: written } as never);
    renderPage(
      path,
      "/letters",
      <LettersPage />,
      answers(plain, { update_visit_billing: () => Promise.reject("disk full") }),
    );
    await userEvent.click(await screen.findByRole("button", { name: "AI Generate" }));
    expect((await screen.findByRole("alert")).textContent).toBe(
      "The letter was generated, but its draft could not be stored: disk full",
    );
    expect(screen.getByLabelText("Introduction")).toHaveProperty("value", written.introduction);
  });

  it("saves the letter PDF in the visit's patient's folder, even when the address names another", async () => {
    const stored = visit({
      ...plain,
      report_draft: JSON.stringify({
        letter_draft_prior_auth: { letterType: "prior_auth", sections: written },
      }),
    });
    const host = renderPage(
      path.replace("patientId=p1", "patientId=p2"),
      "/letters",
      <LettersPage />,
      answers(stored),
    );
    await userEvent.click(await screen.findByRole("button", { name: "Save PDF" }));
    await screen.findByText("Saved to patient folder");
    const saved = host.called("save_patient_file_bytes")[0]?.args ?? {};
    expect(saved.patientId).toBe("p1");
    expect(String(saved.filename)).toMatch(/^Prior_Auth_李伟_\d{4}-\d\d-\d\d\.pdf$/);
    expect(savedHead(saved)).toBe("%PDF-");
    await waitFor(() => expect(host.called("update_visit_billing")).toHaveLength(1));
  });
});
