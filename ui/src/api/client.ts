import { API_BASE } from "./config";
import { markUnreachable } from "../lib/failureText";
import { ApiError, refusalMessage } from "./ApiError";
import type { LoginReply, QueryParams, RegisterData, RequestOptions, UserProfile } from "./types";

const TOKEN_KEY = "lgv_token";

function storage(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

/** Form-encodes the pairs; the search paths always end in "?" even with nothing left. */
export function withQuery(path: string, pairs: [string, string][]): string {
  return `${path}?${new URLSearchParams(pairs).toString()}`;
}

function nonEmptyPairs(params: QueryParams): [string, string][] {
  const pairs: [string, string][] = [];
  for (const [key, value] of Object.entries(params)) {
    if (value === undefined || value === null || value === "") continue;
    pairs.push([key, String(value)]);
  }
  return pairs;
}

function segment(id: string | number): string {
  return encodeURIComponent(String(id));
}

function json(body: unknown): string {
  return JSON.stringify(body);
}

/** The one client of the remote service; every screen uses the shared instance `api`. */
export class ApiClient {
  private token: string | null = null;
  private readonly base: string;
  private readonly fetcher: typeof fetch;

  constructor(base: string = API_BASE, fetcher?: typeof fetch) {
    this.base = base;
    this.fetcher = fetcher ?? ((input, init) => fetch(input, init));
  }

  setToken(token: string): void {
    this.token = token;
    storage()?.setItem(TOKEN_KEY, token);
  }

  getToken(): string | null {
    if (this.token === null) this.token = storage()?.getItem(TOKEN_KEY) ?? null;
    return this.token;
  }

  clearToken(): void {
    this.token = null;
    storage()?.removeItem(TOKEN_KEY);
  }

  async request<T = unknown>(path: string, options: RequestOptions = {}): Promise<T> {
    const headers = new Headers();
    headers.set("Content-Type", "application/json");
    for (const [name, value] of Object.entries(options.headers ?? {})) headers.set(name, value);
    const token = this.getToken();
    if (token) headers.set("Authorization", `Bearer ${token}`);
    else headers.delete("Authorization");

    const init: RequestInit = { method: options.method ?? "GET", headers };
    if (options.body !== undefined) init.body = options.body;
    let response: Response;
    try {
      response = await this.fetcher(this.base + path, init);
    } catch (failure) {
      // Fetch rejects with a TypeError when no HTTP answer came at all (network, name lookup, TLS). The
      // platform's own error goes on unchanged, marked so that the screens say the service is unreachable.
      if (failure instanceof TypeError) markUnreachable(failure);
      throw failure;
    }

    if (response.status === 204) return undefined as T;
    if (response.ok) return (await response.json()) as T;

    let body: unknown;
    try {
      body = JSON.parse(await response.text());
    } catch {
      body = {};
    }
    throw new ApiError(refusalMessage(body, response.status), response.status);
  }

  private post<T>(path: string, body: unknown): Promise<T> {
    return this.request<T>(path, { method: "POST", body: json(body) });
  }

  async login(email: string, password: string): Promise<LoginReply> {
    const reply = await this.post<LoginReply>("/auth/login", { email, password });
    if (reply && typeof reply.access_token === "string") this.setToken(reply.access_token);
    return reply;
  }

  register(data: RegisterData): Promise<unknown> {
    return this.post("/auth/register", data);
  }

  getMe(): Promise<UserProfile> {
    return this.request<UserProfile>("/auth/me");
  }

  diagnose<T = unknown>(request: unknown): Promise<T> {
    return this.post<T>("/diagnosis/", request);
  }

  translateReport<T = unknown>(reportType: string, payload: unknown): Promise<T> {
    return this.post<T>("/translation/report", { report_type: reportType, payload });
  }

  searchHerbs<T = unknown>(params: { q?: string | null; meridian?: string | null } = {}): Promise<T> {
    return this.request<T>(withQuery("/herbs/", nonEmptyPairs(params)));
  }

  searchFormulas<T = unknown>(params: { q?: string | null } = {}): Promise<T> {
    return this.request<T>(withQuery("/formulas/", nonEmptyPairs(params)));
  }

  searchAcupoints<T = unknown>(
    params: { q?: string | null; meridian?: string | null; lang?: string | null } = {},
  ): Promise<T> {
    return this.request<T>(withQuery("/acupoints/", nonEmptyPairs(params)));
  }

  getMeridians<T = unknown>(): Promise<T> {
    return this.request<T>("/acupoints/meridians/list");
  }

  compareFormulas<T = unknown>(formulaA: string, formulaB: string): Promise<T> {
    return this.post<T>("/formulas/compare", { formula_a: formulaA, formula_b: formulaB });
  }

  searchClassics<T = unknown>(query: string, limit = 10): Promise<T> {
    return this.request<T>(
      withQuery("/classics/search", [
        ["q", query],
        ["limit", String(limit)],
      ]),
    );
  }

  getAnalyticsSummary<T = unknown>(): Promise<T> {
    return this.request<T>("/analytics/summary");
  }

  getInsurers<T = unknown>(country?: string): Promise<T> {
    return this.request<T>(withQuery("/insurers/", country ? [["country", country]] : []));
  }

  getInsurer<T = unknown>(id: string | number): Promise<T> {
    return this.request<T>(`/insurers/${segment(id)}`);
  }

  getPlans<T = unknown>(insurerId: string | number): Promise<T> {
    return this.request<T>(`/insurers/${segment(insurerId)}/plans`);
  }

  getPlan<T = unknown>(planId: string | number): Promise<T> {
    return this.request<T>(`/insurers/plans/${segment(planId)}`);
  }

  generateLetter<T = unknown>(request: unknown): Promise<T> {
    return this.post<T>("/letters/generate", request);
  }
}

export const api = new ApiClient();
