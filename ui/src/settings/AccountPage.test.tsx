import { render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { api, ApiClient, ApiError, type UserProfile } from "../api";
import { I18nProvider } from "../i18n";
import { AccountPage } from "./AccountPage";

function renderWith(reply: () => Promise<UserProfile>) {
  vi.spyOn(api, "getMe").mockImplementation(reply);
  render(
    <I18nProvider>
      <MemoryRouter>
        <AccountPage />
      </MemoryRouter>
    </I18nProvider>,
  );
}

afterEach(() => vi.restoreAllMocks());

describe("AccountPage", () => {
  it.each([
    [true, "✓"],
    [false, "Not verified"],
  ])("shows the profile, verified %s as %s", async (verified, mark) => {
    renderWith(async () => ({ name: "Dr Lin", email: "lin@example.com", is_verified: verified }));
    expect(await screen.findByText("Dr Lin")).toBeTruthy();
    expect(screen.getByText("lin@example.com")).toBeTruthy();
    expect(screen.getByText(mark)).toBeTruthy();
  });

  it.each([
    [new ApiError("Not authenticated", 401), "Error: Not authenticated"],
    [new TypeError("Load failed"), "TypeError: Load failed"],
  ])("shows the failure %s as text instead of the card", async (failure, text) => {
    renderWith(() => Promise.reject(failure));
    expect(await screen.findByText(text)).toBeTruthy();
  });

  it("shows a request that got no answer as the service being unreachable, in the interface's language", async () => {
    localStorage.setItem("lgv_locale", "zh");
    const offline = new ApiClient("https://svc.test/api", (() =>
      Promise.reject(new TypeError("Load failed"))) as typeof fetch);
    renderWith(() => offline.getMe());
    expect(await screen.findByText("无法连接到服务，请检查网络连接后重试。")).toBeTruthy();
    expect(screen.queryByText(/Load failed/)).toBeNull();
    localStorage.clear();
  });

  it("shows Not logged in for an empty reply", async () => {
    renderWith(async () => undefined as unknown as UserProfile);
    expect(await screen.findByText("Not logged in")).toBeTruthy();
  });
});
