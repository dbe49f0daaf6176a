import { afterEach, describe, expect, it, vi } from "vitest";
import { ApiClient } from "../api";
import { failureText, isUnreachable } from "./failureText";

const UNREACHABLE_EN = "The service could not be reached. Check the network connection and try again.";

function clientAnswering(answer: () => Promise<Response>) {
  return new ApiClient("https://svc.test/api", vi.fn(answer) as unknown as typeof fetch);
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe("a request without any HTTP answer", () => {
  it("rejects with the platform's own error, which the screens show as the service being unreachable", async () => {
    const lost = new TypeError("Load failed");
    const failure = await clientAnswering(() => Promise.reject(lost))
      .getMe()
      .catch((e: unknown) => e);
    expect(failure).toBe(lost);
    expect(isUnreachable(failure)).toBe(true);
    expect(failureText(failure, "Login failed")).toBe(UNREACHABLE_EN);
  });

  it.each([
    [
      "a refusal",
      () => Promise.resolve(new Response('{"detail":"Not authenticated"}', { status: 401 })),
      "Not authenticated",
    ],
    ["a body that is not JSON", () => Promise.resolve(new Response("<html>", { status: 200 })), undefined],
  ])("is told apart from %s, which keeps its own message", async (_name, answer, message) => {
    const failure = await clientAnswering(answer)
      .getMe()
      .catch((e: unknown) => e);
    expect(isUnreachable(failure)).toBe(false);
    expect(failureText(failure, "fallback")).toBe(message ?? (failure as Error).message);
  });
});
