import { describe, expect, it } from "vitest";
import { screen, waitFor } from "@testing-library/react";
import { fakeHost, fakeService, me, renderAt, where } from "./test/fakes";

describe("sign-in guard", () => {
  it("with no stored token shows the sign-in page without asking the service", async () => {
    const { fetcher } = fakeService();
    fakeHost({ list_patients: [], list_sessions_in_range: [] });
    renderAt("/patients");
    expect(await screen.findByRole("heading", { name: "Sign in to Lingvale" })).toBeTruthy();
    expect(where.path).toBe("/login");
    expect(where.action).toBe("REPLACE");
    expect(fetcher).not.toHaveBeenCalled();
  });

  it.each([
    ["refused", () => ({ status: 401, body: { detail: "Invalid token" } })],
    ["server error", () => ({ status: 500 })],
    [
      "offline",
      () => {
        throw new TypeError("Load failed");
      },
    ],
  ])("a stored token that fails (%s) is forgotten and leads to /login", async (_name, reply) => {
    localStorage.setItem("lgv_token", "stale");
    fakeService({ "GET /auth/me": reply });
    renderAt("/schedule");
    expect(screen.getByText("Loading...")).toBeTruthy();
    await waitFor(() => expect(where.path).toBe("/login"));
    expect(localStorage.getItem("lgv_token")).toBeNull();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("a check cut off because the page is being reloaded keeps the token", async () => {
    localStorage.setItem("lgv_token", "kept");
    let cancel: (reason: unknown) => void = () => {};
    const pending = new Promise<never>((_resolve, reject) => {
      cancel = reject;
    });
    fakeService({ "GET /auth/me": () => pending });
    renderAt("/patients");
    expect(screen.getByText("Loading...")).toBeTruthy();
    window.dispatchEvent(new Event("beforeunload"));
    cancel(new TypeError("Load cancelled"));
    await new Promise((r) => setTimeout(r, 20));
    expect(localStorage.getItem("lgv_token")).toBe("kept");
    window.dispatchEvent(new Event("pageshow"));
  });

  it("opening / with a good token lands on /patients, replacing the entry", async () => {
    localStorage.setItem("lgv_token", "good");
    const { requests } = fakeService({ "GET /auth/me": { status: 200, body: me } });
    fakeHost({ list_patients: [], list_sessions_in_range: [] });
    renderAt("/");
    expect(await screen.findByTestId("patients-page")).toBeTruthy();
    expect(where.path).toBe("/patients");
    expect(where.action).toBe("REPLACE");
    expect(requests[0]!.headers.get("Authorization")).toBe("Bearer good");
    expect(await screen.findByTestId("user-name")).toBeTruthy();
  });

  it.each(["/patients/abc", "/nowhere", "/patients/a/b/c/d"])(
    "an address that matches no route (%s) shows an empty page",
    (path) => {
      fakeService();
      const { container } = renderAt(path);
      expect(container.innerHTML).toBe("");
      expect(screen.queryByText("Loading...")).toBeNull();
    },
  );

  it.each([
    ["/home", "欢迎回来"],
    ["/patients/p1/visits", /^Visit History/],
    ["/herbs", "Herbs / 本草"],
  ])("guarded route %s renders its screen", async (path, text) => {
    localStorage.setItem("lgv_token", "good");
    fakeService({ "GET /auth/me": { status: 200, body: me } });
    fakeHost({ list_patients: [], list_sessions_in_range: [] });
    renderAt(path);
    expect(await screen.findByRole("heading", { name: text })).toBeTruthy();
  });
});
