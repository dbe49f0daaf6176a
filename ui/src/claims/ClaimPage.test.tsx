import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { api } from "../api";
import { I18nProvider } from "../i18n";
import { parseStrict } from "../x12/test/strictParse";
import { ClaimPage, WRONG_PATIENT } from "./ClaimPage";
import { installHost, removeHost, type Handler } from "../test/fakeHost";

const PROFILE = {
  id: "default",
  clinic_name: "Green Valley Acupuncture",
  clinic_address_street: "123 Main St",
  clinic_address_city: "Los Angeles",
  clinic_address_state: "CA",
  clinic_address_zip: "90001-1234",
  clinic_phone: "(555) 123-4567",
  provider_first_name: "Lin",
  provider_last_name: "Zhao",
  npi_number: "1234567893",
  tax_id: "12-3456789",
  oa_submitter_id: "OA123456",
};
const PATIENT = {
  id: "p1",
  name: "Mary Ann O'Neil",
  first_name: "Mary Ann",
  last_name: "O'Neil",
  dob: "1980-07-15",
  gender: "female",
  insurance_id: "ins-current",
  insurance_plan_id: "plan-current",
  insurance_policy: "W123",
  insurance_group: "G1",
  address: JSON.stringify({ street: "9 Elm Ave", city: "Pasadena", state: "CA", zip: "91101" }),
};
const VISIT = {
  id: "v1",
  patient_id: "p1",
  date: "2024-03-05",
  icd10_codes: JSON.stringify([{ code: "M54.5", description: "Low back pain" }]),
  cpt_codes: JSON.stringify([
    { code: "97810", description: "Acupuncture, initial 15 min", units: 1, fee: 80 },
    { code: "97811", description: "Acupuncture, each addl 15 min", units: 3, fee: 50 },
  ]),
  insurer_id: null,
  insurance_plan_id: null,
};

function Landing() {
  const location = useLocation();
  return <p data-testid="landed">{location.pathname + location.search}</p>;
}

function renderAt(address: string, handlers: Record<string, Handler> = {}) {
  const host = installHost({
    get_visit: ({ id }) =>
      id === "v1" ? VISIT : id === "v2" ? { ...VISIT, id: "v2", patient_id: "p2" } : null,
    get_patient: ({ id }) => (id === "p1" ? PATIENT : null),
    get_clinic_profile: () => PROFILE,
    save_claim_file: ({ patientId, filename }) => `/data/claims/${String(patientId)}/${String(filename)}`,
    list_claim_files: () => [],
    ...handlers,
  });
  render(
    <I18nProvider>
      <MemoryRouter initialEntries={[address]}>
        <Routes>
          <Route path="/claim" element={<ClaimPage />} />
          <Route path="/claim/files" element={<Landing />} />
        </Routes>
      </MemoryRouter>
    </I18nProvider>,
  );
  return host;
}

const input = (label: RegExp) => screen.getAllByLabelText(label)[0] as HTMLInputElement;

beforeEach(() => {
  vi.spyOn(api, "getPlan").mockImplementation(async (id) => {
    if (id === "plan-current") return { insurer_name: "Aetna", insurer_id: "ins-current" };
    if (id === "plan-old") return { insurer_name: "Blue Shield", insurer_id: "ins-old" };
    throw new Error("not found");
  });
  vi.spyOn(api, "getInsurer").mockImplementation(async (id) => {
    if (id === "ins-current") return { name: "Aetna", oa_payer_id: "60054" };
    if (id === "ins-old") return { name: "Blue Shield of California", oa_payer_id: "94036" };
    throw new Error("not found");
  });
  // jsdom lays nothing out; the page's own scrolling is what is checked.
  Element.prototype.scrollIntoView = vi.fn();
});
afterEach(() => {
  removeHost();
  vi.restoreAllMocks();
});

describe("ClaimPage", () => {
  it("prefills the form from the profile, the patient, the plan's insurer and the visit", async () => {
    renderAt("/claim?visitId=v1&patientId=p1");
    await screen.findByText("837P Claim File");
    expect(input(/Clinic Name/).value).toBe("Green Valley Acupuncture");
    expect(input(/Member/).value).toBe("W123");
    expect(screen.getByDisplayValue("9 Elm Ave")).toBeTruthy();
    expect(screen.getByDisplayValue("Aetna")).toBeTruthy();
    expect(screen.getByDisplayValue("60054")).toBeTruthy();
    expect(screen.getByDisplayValue("2024-03-05")).toBeTruthy();
    expect(screen.getByText("M54.5")).toBeTruthy();
    expect(screen.getByText("x3 · $150.00")).toBeTruthy();
    expect(screen.getByText(/Total Charge/).textContent).toBe("Total Charge: $230.00");
  });

  it("bills the insurer and plan the visit names, not the patient's current ones", async () => {
    renderAt("/claim?visitId=v1&patientId=p1", {
      get_visit: () => ({ ...VISIT, insurer_id: "ins-old", insurance_plan_id: "plan-old" }),
    });
    expect(await screen.findByDisplayValue("Blue Shield")).toBeTruthy();
    expect(screen.getByDisplayValue("94036")).toBeTruthy();
  });

  it("saves a valid claim under the patient's folder and opens the claim files page", async () => {
    const host = renderAt("/claim?visitId=v1&patientId=p1");
    const user = userEvent.setup();
    await screen.findByText("837P Claim File");
    await user.clear(input(/Clinic Name/));
    await user.type(input(/Clinic Name/), "Edited Clinic");
    await user.click(screen.getByRole("button", { name: "Generate Claim File" }));

    expect(await screen.findByTestId("landed")).toBeTruthy();
    const [save] = host.called("save_claim_file");
    expect(save!.args.patientId).toBe("p1");
    expect(save!.args.filename).toBe("837P_Mary_Ann_O_Neil_20240305.x12");
    const content = String(save!.args.content);
    expect(() => parseStrict(content)).not.toThrow();
    expect(content).toContain("NM1*41*2*Edited Clinic*****46*123456789~");
    expect(content).toContain("NM1*PR*2*Aetna*****PI*60054~");
    expect(content).toContain("CLM*");
    expect(content).toContain("*230.00***11:B:1*Y*A*Y*Y~");
    expect(screen.getByTestId("landed").textContent).toBe(
      "/claim/files?patientId=p1&created=837P_Mary_Ann_O_Neil_20240305.x12",
    );
    // Corrections stay in the claim file.
    expect(host.called("upsert_clinic_profile")).toHaveLength(0);
    expect(host.called("update_patient")).toHaveLength(0);
  });

  it("lists the issues and saves nothing while the claim is incomplete", async () => {
    const host = renderAt("/claim?visitId=v1&patientId=p1");
    const user = userEvent.setup();
    await screen.findByText("837P Claim File");
    await user.clear(screen.getByDisplayValue("60054"));
    await user.clear(input(/Date of Birth|DOB|Birth/i));
    await user.type(input(/Date of Birth|DOB|Birth/i), "1980-02-30");
    await user.click(screen.getByRole("button", { name: "Generate Claim File" }));

    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain("Please complete the following first:");
    expect(alert.textContent).toContain(
      "• Date of Birth: Patient date of birth must be a real date (YYYY-MM-DD)",
    );
    expect(alert.textContent).toContain("• Payer ID: Office Ally Payer ID is required");
    expect(screen.getByPlaceholderText("e.g. 60054, 06111").getAttribute("aria-invalid")).toBe("true");
    expect(input(/Date of Birth/).getAttribute("aria-invalid")).toBe("true");
    // The list is brought into view inside the page's scrolling area (the window does not scroll).
    expect(vi.mocked(Element.prototype.scrollIntoView).mock.contexts).toContain(alert);
    expect(host.called("save_claim_file")).toHaveLength(0);
  });

  it("refuses a clinic ZIP without its +4, marks that field alone, and writes the file once it is fixed", async () => {
    const host = renderAt("/claim?visitId=v1&patientId=p1", {
      get_clinic_profile: () => ({ ...PROFILE, clinic_address_zip: "90001" }),
    });
    const user = userEvent.setup();
    await screen.findByText("837P Claim File");
    await user.click(screen.getByRole("button", { name: "Generate Claim File" }));
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain(
      "• Clinic ZIP Code: Clinic ZIP Code must be the 9-digit ZIP+4 (e.g. 90001-1234)",
    );
    const zip = screen.getByDisplayValue("90001");
    expect(zip.getAttribute("aria-invalid")).toBe("true");
    expect(screen.getByDisplayValue("Los Angeles").getAttribute("aria-invalid")).toBeNull();
    expect(host.called("save_claim_file")).toHaveLength(0);

    await user.type(zip, "-1234");
    await user.click(screen.getByRole("button", { name: "Generate Claim File" }));
    expect(await screen.findByTestId("landed")).toBeTruthy();
    expect(String(host.called("save_claim_file")[0]!.args.content)).toContain("N4*Los Angeles*CA*900011234~");
  });

  it.each([
    ["keeps the earlier file when the practitioner declines", false, 0],
    ["replaces it once the practitioner agrees", true, 1],
  ])("asks before replacing a file of the same name: %s", async (_, agree, saves) => {
    const name = "837P_Mary_Ann_O_Neil_20240305.x12";
    const host = renderAt("/claim?visitId=v1&patientId=p1", {
      list_claim_files: () => [
        { filename: name, path: `/data/claims/p1/${name}`, size_bytes: 900, created_at: 1 },
      ],
    });
    const asked = vi.spyOn(window, "confirm").mockReturnValue(agree);
    const user = userEvent.setup();
    await screen.findByText("837P Claim File");
    await user.click(screen.getByRole("button", { name: "Generate Claim File" }));
    await waitFor(() =>
      expect(asked).toHaveBeenCalledWith(
        `A file named ${name} is already in this patient's folder. Replace it?`,
      ),
    );
    if (agree) expect(await screen.findByTestId("landed")).toBeTruthy();
    else
      await waitFor(() =>
        expect(screen.getByRole("button", { name: "Generate Claim File" }).hasAttribute("disabled")).toBe(
          false,
        ),
      );
    expect(host.called("save_claim_file")).toHaveLength(saves);
    expect(screen.queryByTestId("landed") !== null).toBe(agree);
  });

  it("asks nothing when the folder holds no file of that name", async () => {
    const host = renderAt("/claim?visitId=v1&patientId=p1", {
      list_claim_files: () => [
        { filename: "837P_Mary_Ann_O_Neil_20240101.x12", path: "/x", size_bytes: 1, created_at: 1 },
      ],
    });
    const asked = vi.spyOn(window, "confirm");
    const user = userEvent.setup();
    await screen.findByText("837P Claim File");
    await user.click(screen.getByRole("button", { name: "Generate Claim File" }));
    expect(await screen.findByTestId("landed")).toBeTruthy();
    expect(asked).not.toHaveBeenCalled();
    expect(host.called("save_claim_file")).toHaveLength(1);
  });

  it("shows the host's message when saving fails and keeps the form", async () => {
    renderAt("/claim?visitId=v1&patientId=p1", {
      save_claim_file: () => {
        throw "No space left on device (os error 28)";
      },
    });
    const user = userEvent.setup();
    await screen.findByText("837P Claim File");
    await user.click(screen.getByRole("button", { name: "Generate Claim File" }));
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain("• File: No space left on device (os error 28)");
    expect(input(/Clinic Name/).value).toBe("Green Valley Acupuncture");
    expect(screen.getByRole("button", { name: "Generate Claim File" })).toBeTruthy();
  });

  it("refuses a visit of another patient", async () => {
    const host = renderAt("/claim?visitId=v2&patientId=p1");
    expect(await screen.findByText(WRONG_PATIENT)).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Generate Claim File" })).toBeNull();
    expect(host.called("save_claim_file")).toHaveLength(0);
  });

  it("takes the visit's own patient when the address names none", async () => {
    renderAt("/claim?visitId=v1");
    await screen.findByText("837P Claim File");
    expect(screen.getByDisplayValue("W123")).toBeTruthy();
  });

  it.each([
    ["no visit id", "/claim?patientId=p1", {}],
    ["an unknown visit", "/claim?visitId=nope&patientId=p1", {}],
    [
      "a failing host call",
      "/claim?visitId=v1&patientId=p1",
      {
        get_clinic_profile: () => {
          throw "database is locked";
        },
      },
    ],
  ])("shows only Visit not found for %s", async (_, address, handlers) => {
    renderAt(address, handlers);
    expect(await screen.findByText("Visit not found")).toBeTruthy();
  });

  it("leaves the payer fields empty when the lookup fails", async () => {
    vi.mocked(api.getPlan).mockRejectedValue(new TypeError("Load failed"));
    renderAt("/claim?visitId=v1&patientId=p1");
    await screen.findByText("837P Claim File");
    expect((screen.getByPlaceholderText("e.g. 60054, 06111") as HTMLInputElement).value).toBe("");
    await waitFor(() => expect(screen.queryByText("Loading...")).toBeNull());
  });
});
