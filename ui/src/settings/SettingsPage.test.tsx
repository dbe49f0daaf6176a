import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../i18n";
import { installHost, removeHost, type Handler } from "../test/fakeHost";
import { SAVED_NOTICE_MS, SettingsPage } from "./SettingsPage";

const DEFAULT_JSON =
  '[{"code":"97810","description":"Acupuncture, initial 15 min","units":1,"fee":80},' +
  '{"code":"97811","description":"Acupuncture, each addl 15 min","units":3,"fee":50}]';

function renderPage(handlers: Record<string, Handler> = {}) {
  const host = installHost({
    get_clinic_profile: () => null,
    upsert_clinic_profile: ({ data }) => data,
    ...handlers,
  });
  render(
    <I18nProvider>
      <MemoryRouter>
        <SettingsPage />
      </MemoryRouter>
    </I18nProvider>,
  );
  return host;
}

const save = () => screen.getByRole("button", { name: "Save" });

afterEach(() => {
  removeHost();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe("SettingsPage", () => {
  it("opens empty with the two default rows and saves them as they are", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const host = renderPage();
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    await screen.findByText("Clinic Information");
    expect((screen.getByLabelText("Clinic Name") as HTMLInputElement).value).toBe("");
    expect(screen.getAllByTestId("cpt-row")).toHaveLength(2);

    await user.click(save());
    expect(host.called("upsert_clinic_profile")).toEqual([
      { cmd: "upsert_clinic_profile", args: { data: { default_cpt_codes: DEFAULT_JSON } } },
    ]);
    expect((await screen.findByRole("status")).textContent).toBe("Settings saved");
    // The notice's timer is set by an effect of the render that shows it; that effect runs first.
    await act(async () => {});
    act(() => vi.advanceTimersByTime(SAVED_NOTICE_MS + 10));
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("loads the stored profile, edits rows and fields, and sends only filled fields", async () => {
    const host = renderPage({
      get_clinic_profile: () => ({
        id: "default",
        clinic_name: "Green Valley",
        clinic_address_street: "1 Elm St",
        clinic_address_city: "Reno",
        clinic_address_state: "NV",
        clinic_fax: "555-0000",
        provider_first_name: "Ann",
        default_cpt_codes: '[{"code":"97813","description":"E-stim","units":1,"fee":65,"modifier":"GP"}]',
      }),
    });
    const user = userEvent.setup();
    await screen.findByText("Clinic Information");
    expect(screen.getAllByTestId("cpt-row")).toHaveLength(1);
    await user.clear(screen.getByLabelText("Fax"));

    await user.click(screen.getByRole("button", { name: "+ Add Code" }));
    const rows = screen.getAllByTestId("cpt-row");
    const [code, , units, fee] = Array.from(rows[1]!.querySelectorAll("input"));
    await user.type(code!, "97811");
    // Units stand empty while edited (typing 2 then reads 2, not 12); left empty, they read and show 1.
    await user.clear(units!);
    expect(units!.value).toBe("");
    await user.type(units!, "2");
    expect(units!.value).toBe("2");
    await user.clear(units!);
    await user.tab();
    expect(units!.value).toBe("1");
    await user.type(fee!, "2.5");
    await user.click(save());

    const [call] = host.called("upsert_clinic_profile");
    expect(call!.args.data).toEqual({
      clinic_name: "Green Valley",
      clinic_address: "1 Elm St, Reno, NV",
      clinic_address_street: "1 Elm St",
      clinic_address_city: "Reno",
      clinic_address_state: "NV",
      provider_name: "Ann",
      provider_first_name: "Ann",
      default_cpt_codes:
        '[{"code":"97813","description":"E-stim","units":1,"fee":65,"modifier":"GP"},{"code":"97811","description":"","units":1,"fee":2.5}]',
    });
  });

  it("stores an empty list when every row is removed", async () => {
    const host = renderPage();
    const user = userEvent.setup();
    await screen.findByText("Clinic Information");
    await user.click(screen.getAllByRole("button", { name: "Remove" })[0]!);
    await user.click(screen.getAllByRole("button", { name: "Remove" })[0]!);
    expect(screen.queryAllByTestId("cpt-row")).toHaveLength(0);
    await user.click(save());
    expect(host.called("upsert_clinic_profile")[0]!.args.data).toEqual({ default_cpt_codes: "[]" });
  });

  it("shows the host's message when the save fails, and keeps the form", async () => {
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    renderPage({
      upsert_clinic_profile: () => {
        throw "attempt to write a readonly database";
      },
    });
    const user = userEvent.setup();
    await screen.findByText("Clinic Information");
    await user.type(screen.getByLabelText("Clinic Name"), "Green Valley");
    await user.click(save());
    expect(alert).toHaveBeenCalledWith("attempt to write a readonly database");
    expect((screen.getByLabelText("Clinic Name") as HTMLInputElement).value).toBe("Green Valley");
    expect(save()).toHaveProperty("disabled", false);
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("opens empty with the default rows when the profile cannot be read", async () => {
    renderPage({
      get_clinic_profile: () => {
        throw "database is locked";
      },
    });
    await screen.findByText("Clinic Information");
    expect(screen.getAllByTestId("cpt-row")).toHaveLength(2);
    expect(screen.queryByText(/locked/)).toBeNull();
  });

  it("saves what a claim would refuse, and shows beside each such field what is expected", async () => {
    Element.prototype.scrollIntoView = vi.fn();
    const host = renderPage();
    const user = userEvent.setup();
    await screen.findByText("Clinic Information");
    const typed: [string, string][] = [
      ["ZIP Code", "90001"],
      ["NPI Number", "12345"],
      ["State", "California"],
      ["Tax ID", "12-3456789"],
      ["Clinic Name", "青岚诊所"],
    ];
    for (const [label, value] of typed) await user.type(screen.getByLabelText(label), value);
    await user.click(save());

    // One message: saved, and how many fields a claim will refuse (each still marked beside its field).
    expect((await screen.findByRole("status")).textContent).toBe(
      "Settings saved; a claim will refuse 4 fields, marked below",
    );
    const data = host.called("upsert_clinic_profile")[0]!.args.data as Record<string, string>;
    expect([data.clinic_address_zip, data.npi_number, data.clinic_address_state, data.clinic_name]).toEqual([
      "90001",
      "12345",
      "California",
      "青岚诊所",
    ]);
    const problemOf = (label: string) => {
      const field = screen.getByLabelText(label);
      const id = field.getAttribute("aria-describedby");
      return id ? document.getElementById(id)?.textContent : undefined;
    };
    expect(problemOf("ZIP Code")).toBe("Clinic ZIP Code must be the 9-digit ZIP+4 (e.g. 90001-1234)");
    expect(problemOf("NPI Number")).toBe("NPI must be 10 digits with a valid check digit");
    expect(problemOf("State")).toBe("Clinic State must be a two-letter state code (e.g. CA)");
    expect(problemOf("Clinic Name")).toBe(
      "Clinic Name must use only English letters, digits and common punctuation",
    );
    expect(problemOf("Tax ID")).toBeUndefined();
    expect(screen.getByLabelText("ZIP Code").getAttribute("aria-invalid")).toBe("true");
    // The first of them is brought into view: the save button is far below it.
    expect(vi.mocked(Element.prototype.scrollIntoView).mock.contexts[0]).toBe(
      screen.getByLabelText("Clinic Name"),
    );
    // Empty fields are the claim page's to ask for, not a problem here.
    expect(problemOf("Phone")).toBeUndefined();

    await user.type(screen.getByLabelText("ZIP Code"), "-1234");
    expect(problemOf("ZIP Code")).toBeUndefined();
    expect(problemOf("NPI Number")).toBe("NPI must be 10 digits with a valid check digit");
  });
});
