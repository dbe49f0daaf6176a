import { describe, expect, it, vi } from "vitest";
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { fakeHost, fakeService, me, renderAt, where } from "../test/fakes";
import { SITE_URL } from "./site";

const emailBox = () => screen.getByPlaceholderText("Email") as HTMLInputElement;
const passwordBox = () => screen.getByPlaceholderText("Password") as HTMLInputElement;

describe("sign-in page", () => {
  it("with a valid stored token goes to /patients without input", async () => {
    localStorage.setItem("lgv_token", "good");
    fakeService({ "GET /auth/me": { status: 200, body: me } });
    fakeHost({ list_patients: [], list_sessions_in_range: [] });
    renderAt("/login");
    expect(await screen.findByTestId("patients-page")).toBeTruthy();
    expect(where.action).toBe("REPLACE");
  });

  it("with a refused stored token stays, shows no error and leaves the token", async () => {
    localStorage.setItem("lgv_token", "stale");
    const { fetcher } = fakeService({ "GET /auth/me": { status: 401, body: { detail: "Invalid token" } } });
    renderAt("/login");
    await waitFor(() => expect(fetcher).toHaveBeenCalled());
    await new Promise((r) => setTimeout(r, 10));
    expect(where.path).toBe("/login");
    expect(screen.queryByRole("alert")).toBeNull();
    expect(localStorage.getItem("lgv_token")).toBe("stale");
  });

  it("signs in with the typed values, stores the token and lands on the patient list", async () => {
    const user = userEvent.setup();
    const { requests } = fakeService({
      "POST /auth/login": { status: 200, body: { access_token: "tok-1", token_type: "bearer" } },
      "GET /auth/me": { status: 200, body: me },
    });
    fakeHost({ list_patients: [], list_sessions_in_range: [] });
    renderAt("/login");
    await user.type(emailBox(), "lin@clinic.test");
    await user.type(passwordBox(), " secret pw ");
    await user.click(screen.getByRole("button", { name: "Log In" }));
    expect(await screen.findByTestId("patients-page")).toBeTruthy();
    expect(requests[0]!.body).toEqual({ email: "lin@clinic.test", password: " secret pw " });
    expect(localStorage.getItem("lgv_token")).toBe("tok-1");
    expect(where.action).toBe("REPLACE");
  });

  it.each([
    [
      "service detail",
      () => ({ status: 401, body: { detail: "Incorrect email or password" } }),
      "Incorrect email or password",
    ],
    ["bare status", () => ({ status: 502, body: null }), "API error: 502"],
    [
      "network failure",
      () => {
        throw new TypeError("Could not connect to the server.");
      },
      "The service could not be reached. Check the network connection and try again.",
    ],
  ])("shows a failed sign-in as text (%s) and keeps the fields", async (_name, reply, message) => {
    const user = userEvent.setup();
    fakeService({ "POST /auth/login": reply });
    renderAt("/login");
    await user.type(emailBox(), "a@b.test");
    await user.type(passwordBox(), "password1");
    await user.click(screen.getByRole("button", { name: "Log In" }));
    expect((await screen.findByRole("alert")).textContent).toBe(message);
    expect(emailBox().value).toBe("a@b.test");
    expect(passwordBox().value).toBe("password1");
    expect(screen.getByRole("button", { name: "Log In" })).toHaveProperty("disabled", false);
  });

  it('shows "..." while busy and sends one request for two submissions', async () => {
    let release: (r: { status: number; body: unknown }) => void = () => {};
    const { requests } = fakeService({
      "POST /auth/login": () => new Promise((resolve) => (release = resolve)),
    });
    renderAt("/login");
    fireEvent.change(emailBox(), { target: { value: "a@b.test" } });
    fireEvent.change(passwordBox(), { target: { value: "password1" } });
    const form = emailBox().closest("form")!;
    act(() => {
      fireEvent.submit(form);
      fireEvent.submit(form);
    });
    const button = await screen.findByRole("button", { name: "..." });
    expect(button).toHaveProperty("disabled", true);
    expect(requests).toHaveLength(1);
    await act(async () => release({ status: 401, body: { detail: "no" } }));
    expect(await screen.findByRole("alert")).toBeTruthy();
  });

  it("registers, then signs in with the same values", async () => {
    const user = userEvent.setup();
    const { requests } = fakeService({
      "POST /auth/register": { status: 201, body: { id: 1 } },
      "POST /auth/login": { status: 200, body: { access_token: "tok-2" } },
      "GET /auth/me": { status: 200, body: me },
    });
    fakeHost({ list_patients: [], list_sessions_in_range: [] });
    renderAt("/login");
    await user.click(screen.getByRole("tab", { name: "Sign Up" }));
    await user.type(screen.getByPlaceholderText("Full Name"), "Lin Qing");
    await user.type(emailBox(), "lin@clinic.test");
    await user.type(passwordBox(), "12345678");
    await user.click(screen.getByRole("button", { name: "Create Account" }));
    expect(await screen.findByTestId("patients-page")).toBeTruthy();
    expect(requests.map((r) => `${r.method} ${r.path}`).slice(0, 2)).toEqual([
      "POST /auth/register",
      "POST /auth/login",
    ]);
    expect(Object.keys(requests[0]!.body as object)).toEqual(["email", "password", "name"]);
  });

  // jsdom does not enforce minimum lengths; the end-to-end test types 7 characters in the real web view.
  it("asks the web view to require 8 characters for a sign-up password, not for sign-in", async () => {
    const user = userEvent.setup();
    fakeService();
    renderAt("/login");
    expect(passwordBox().minLength).toBe(-1);
    await user.click(screen.getByRole("tab", { name: "Sign Up" }));
    expect(passwordBox().minLength).toBe(8);
    expect(passwordBox().required).toBe(true);
    expect((screen.getByPlaceholderText("Full Name") as HTMLInputElement).required).toBe(true);
  });

  it("shows the sign-in failure after a registration that worked", async () => {
    const user = userEvent.setup();
    fakeService({
      "POST /auth/register": { status: 201, body: {} },
      "POST /auth/login": { status: 429, body: { detail: "Too many attempts" } },
    });
    renderAt("/login");
    await user.click(screen.getByRole("tab", { name: "Sign Up" }));
    await user.type(screen.getByPlaceholderText("Full Name"), "Lin");
    await user.type(emailBox(), "lin@clinic.test");
    await user.type(passwordBox(), "12345678");
    await user.click(screen.getByRole("button", { name: "Create Account" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Too many attempts");
    expect(screen.getByRole("tab", { name: "Sign Up" }).getAttribute("aria-selected")).toBe("true");
  });

  it("keeps the e-mail across tabs and clears a shown error", async () => {
    const user = userEvent.setup();
    fakeService({ "POST /auth/register": { status: 400, body: { detail: "Email already registered" } } });
    renderAt("/login");
    await user.click(screen.getByRole("tab", { name: "Sign Up" }));
    await user.type(screen.getByPlaceholderText("Full Name"), "Lin");
    await user.type(emailBox(), "lin@clinic.test");
    await user.type(passwordBox(), "12345678");
    await user.click(screen.getByRole("button", { name: "Create Account" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Email already registered");
    await user.click(screen.getByRole("tab", { name: "Log In" }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(emailBox().value).toBe("lin@clinic.test");
  });

  it("has the visibility toggle on the sign-in tab only, labelled by its state", async () => {
    const user = userEvent.setup();
    fakeService();
    renderAt("/login");
    const toggle = screen.getByRole("button", { name: "Show password" });
    expect(passwordBox().type).toBe("password");
    await user.click(toggle);
    expect(passwordBox().type).toBe("text");
    expect(screen.getByRole("button", { name: "Hide password" })).toBeTruthy();
    await user.click(screen.getByRole("tab", { name: "Sign Up" }));
    expect(screen.queryByRole("button", { name: /password/ })).toBeNull();
  });

  it("opens the web site in a browser window when the host refuses, and keeps the note", async () => {
    const user = userEvent.setup();
    fakeService();
    const host = fakeHost();
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    renderAt("/login");
    await user.click(screen.getByRole("button", { name: /Continue with Google/ }));
    await waitFor(() => expect(open).toHaveBeenCalledWith(`${SITE_URL}/en`, "_blank"));
    expect(host.calls[0]).toEqual({ cmd: "plugin:shell|open", args: { path: `${SITE_URL}/en` } });
    expect(screen.getByTestId("google-note").textContent).toContain("/account");
    await user.click(screen.getByRole("tab", { name: "Sign Up" }));
    await user.click(screen.getByRole("button", { name: "中" }));
    expect(screen.getByTestId("google-note").textContent).toContain("Google 登录仅在网页版提供");
    expect(screen.getByRole("heading", { name: "登录到青岚" })).toBeTruthy();
    expect(screen.getByText("融合传统辨证与现代智能")).toBeTruthy();
  });

  it("falls back to a browser window in a plain browser too", async () => {
    const user = userEvent.setup();
    fakeService();
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    renderAt("/login");
    await user.click(screen.getByRole("button", { name: /Continue with Google/ }));
    await waitFor(() => expect(open).toHaveBeenCalledTimes(1));
  });
});
