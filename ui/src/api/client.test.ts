import { beforeEach, describe, expect, it, vi } from "vitest";
import { ApiClient } from "./client";
import { ApiError } from "./ApiError";
import { normaliseBase } from "./config";

const BASE = "https://svc.test/api";

interface Call {
  url: string;
  init: RequestInit;
}

function reply(status: number, body: string | null = null): Response {
  return new Response(status === 204 ? null : body, { status });
}

function setup(responder: () => Response = () => reply(200, "{}")) {
  const calls: Call[] = [];
  const fetcher = vi.fn(async (url: RequestInfo | URL, init?: RequestInit) => {
    calls.push({ url: String(url), init: init ?? {} });
    return responder();
  });
  const client = new ApiClient(BASE, fetcher as unknown as typeof fetch);
  const header = (i: number, name: string) => new Headers(calls[i]!.init.headers).get(name);
  const path = (i: number) => calls[i]!.url.slice(BASE.length);
  return { client, calls, header, path };
}

beforeEach(() => localStorage.clear());

describe("token", () => {
  it("is null with nothing stored, and requests carry no Authorization", async () => {
    const { client, header } = setup();
    expect(client.getToken()).toBeNull();
    await client.request("/x", { headers: { Authorization: "Bearer forged" } });
    expect(header(0, "Authorization")).toBeNull();
    expect(header(0, "Content-Type")).toBe("application/json");
  });

  it("is loaded from storage on first use and sent on the first request", async () => {
    localStorage.setItem("lgv_token", "stored");
    const { client, header } = setup();
    await client.getMe();
    expect(header(0, "Authorization")).toBe("Bearer stored");
  });

  it("setToken writes storage; clearToken removes it and stops the header", async () => {
    const { client, header } = setup();
    client.setToken("abc");
    expect(localStorage.getItem("lgv_token")).toBe("abc");
    await client.request("/a", { headers: { authorization: "Bearer other", "X-Extra": "1" } });
    expect(header(0, "Authorization")).toBe("Bearer abc");
    expect(header(0, "X-Extra")).toBe("1");
    client.clearToken();
    expect(localStorage.getItem("lgv_token")).toBeNull();
    await client.request("/b");
    expect(header(1, "Authorization")).toBeNull();
  });

  it("lets extra headers replace Content-Type", async () => {
    const { client, header } = setup();
    await client.request("/a", { headers: { "Content-Type": "text/plain" } });
    expect(header(0, "Content-Type")).toBe("text/plain");
  });

  it("login stores access_token only after success", async () => {
    let status = 200;
    const { client, calls } = setup(() =>
      status === 200
        ? reply(200, '{"access_token":"t1","token_type":"bearer"}')
        : reply(401, '{"detail":"Invalid credentials"}'),
    );
    client.setToken("old");
    status = 401;
    await expect(client.login("a@b.c", "pw")).rejects.toThrow("Invalid credentials");
    expect(client.getToken()).toBe("old");
    status = 200;
    const r = await client.login("a@b.c", " pw ");
    expect(r.access_token).toBe("t1");
    expect(localStorage.getItem("lgv_token")).toBe("t1");
    expect(JSON.parse(calls[1]!.init.body as string)).toEqual({ email: "a@b.c", password: " pw " });
    expect(calls[1]!.init.method).toBe("POST");
  });
});

describe("reply rule", () => {
  it.each([
    ["detail text", 400, '{"detail":"Email already registered"}', "Email already registered"],
    ["HTML error page", 502, "<html>Bad gateway</html>", "API error: 502"],
    ["no detail", 500, '{"error":"x"}', "API error: 500"],
    ["empty detail", 422, '{"detail":""}', "API error: 422"],
    ["null body", 503, "null", "API error: 503"],
    ["number body", 418, "42", "API error: 418"],
    ["array body", 400, '["x"]', "API error: 400"],
    [
      "field error list",
      422,
      '{"detail":[{"loc":["body","email"],"msg":"field required"}]}',
      "field required",
    ],
    ["empty body", 401, "", "API error: 401"],
  ])("refused reply with %s", async (_name, status, body, message) => {
    const { client } = setup(() => reply(status, body));
    const err = await client.request("/x").catch((e: unknown) => e);
    expect(err).toBeInstanceOf(ApiError);
    expect(err).toBeInstanceOf(Error);
    expect((err as ApiError).message).toBe(message);
    expect((err as ApiError).status).toBe(status);
  });

  it("204 resolves with no value", async () => {
    const { client } = setup(() => reply(204));
    await expect(client.request("/x", { method: "DELETE" })).resolves.toBeUndefined();
  });

  it("2xx with a body that is not JSON fails with the parser error, not ApiError", async () => {
    const { client } = setup(() => reply(200, "not json"));
    const err = await client.request("/x").catch((e: unknown) => e);
    expect(err).toBeInstanceOf(SyntaxError);
    expect(err).not.toBeInstanceOf(ApiError);
  });

  it("passes a network failure on unchanged", async () => {
    const failure = new TypeError("Load failed");
    const client = new ApiClient(BASE, (() => Promise.reject(failure)) as unknown as typeof fetch);
    await expect(client.getMe()).rejects.toBe(failure);
  });

  it("a 401 is an ordinary error and keeps the token", async () => {
    const { client } = setup(() => reply(401, '{"detail":"Not authenticated"}'));
    client.setToken("t");
    await expect(client.getMe()).rejects.toMatchObject({ status: 401 });
    expect(client.getToken()).toBe("t");
  });
});

describe("operations", () => {
  it.each<[string, (c: ApiClient) => Promise<unknown>, string, string, unknown]>([
    ["searchFormulas empty", (c) => c.searchFormulas({ q: "" }), "GET", "/formulas/?", undefined],
    ["searchHerbs bare", (c) => c.searchHerbs({}), "GET", "/herbs/?", undefined],
    [
      "searchHerbs order",
      (c) => c.searchHerbs({ q: "ren shen", meridian: "Lung" }),
      "GET",
      "/herbs/?q=ren+shen&meridian=Lung",
      undefined,
    ],
    [
      "searchHerbs drops null",
      (c) => c.searchHerbs({ q: null, meridian: "脾" }),
      "GET",
      "/herbs/?meridian=%E8%84%BE",
      undefined,
    ],
    [
      "searchAcupoints lang only",
      (c) => c.searchAcupoints({ q: "", meridian: undefined, lang: "en" }),
      "GET",
      "/acupoints/?lang=en",
      undefined,
    ],
    [
      "searchClassics",
      (c) => c.searchClassics(" cold damage "),
      "GET",
      "/classics/search?q=+cold+damage+&limit=10",
      undefined,
    ],
    [
      "searchClassics limit",
      (c) => c.searchClassics("a&b=c", 3),
      "GET",
      "/classics/search?q=a%26b%3Dc&limit=3",
      undefined,
    ],
    ["getInsurers", (c) => c.getInsurers(), "GET", "/insurers/?", undefined],
    ["getInsurers country", (c) => c.getInsurers("US"), "GET", "/insurers/?country=US", undefined],
    ["getInsurer", (c) => c.getInsurer("a/b c"), "GET", "/insurers/a%2Fb%20c", undefined],
    ["getPlans", (c) => c.getPlans("ins 1"), "GET", "/insurers/ins%201/plans", undefined],
    ["getPlan", (c) => c.getPlan("p?1"), "GET", "/insurers/plans/p%3F1", undefined],
    ["getMeridians", (c) => c.getMeridians(), "GET", "/acupoints/meridians/list", undefined],
    ["getAnalyticsSummary", (c) => c.getAnalyticsSummary(), "GET", "/analytics/summary", undefined],
    ["getMe", (c) => c.getMe(), "GET", "/auth/me", undefined],
    [
      "register",
      (c) => c.register({ email: "e", password: "p", name: "n" }),
      "POST",
      "/auth/register",
      { email: "e", password: "p", name: "n" },
    ],
    [
      "diagnose",
      (c) => c.diagnose({ chief_complaint: "x", skip: undefined, n: null }),
      "POST",
      "/diagnosis/",
      { chief_complaint: "x", n: null },
    ],
    [
      "translateReport",
      (c) => c.translateReport("soap", { a: 1 }),
      "POST",
      "/translation/report",
      { report_type: "soap", payload: { a: 1 } },
    ],
    [
      "compareFormulas",
      (c) => c.compareFormulas("A", "B"),
      "POST",
      "/formulas/compare",
      { formula_a: "A", formula_b: "B" },
    ],
    [
      "generateLetter",
      (c) => c.generateLetter({ letter_type: "appeal" }),
      "POST",
      "/letters/generate",
      { letter_type: "appeal" },
    ],
  ])("%s", async (_name, call, method, path, body) => {
    const s = setup();
    await call(s.client);
    expect(s.calls[0]!.init.method).toBe(method);
    expect(s.path(0)).toBe(path);
    if (body === undefined) expect(s.calls[0]!.init.body).toBeUndefined();
    else expect(JSON.parse(s.calls[0]!.init.body as string)).toEqual(body);
  });

  it("reads the token when each request starts", async () => {
    const { client, header } = setup();
    const first = client.getMe();
    client.setToken("later");
    const second = client.getMe();
    await Promise.all([first, second]);
    expect(header(0, "Authorization")).toBeNull();
    expect(header(1, "Authorization")).toBe("Bearer later");
  });
});

describe("base URL", () => {
  it.each([
    [undefined, "http://127.0.0.1:8787/api"],
    ["", "http://127.0.0.1:8787/api"],
    ["https://svc.example/api/", "https://svc.example/api"],
  ])("%s gives %s", (raw, expected) => {
    expect(normaliseBase(raw)).toBe(expected);
  });
});
