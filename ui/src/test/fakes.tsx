import { vi } from "vitest";
import { render } from "@testing-library/react";
import { MemoryRouter, useLocation, useNavigationType } from "react-router";
import type { ReactNode } from "react";
import { AppRoutes } from "../App";
import { I18nProvider } from "../i18n";
import { api } from "../api";

export interface FakeReply {
  status: number;
  body?: unknown;
}

/** Replaces fetch with a router of "METHOD /path" → reply; records every request. */
export function fakeService(routes: Record<string, FakeReply | (() => FakeReply | Promise<FakeReply>)> = {}) {
  const requests: { method: string; path: string; headers: Headers; body: unknown }[] = [];
  const fetcher = vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api/, "") + url.search;
    const method = init.method ?? "GET";
    requests.push({
      method,
      path,
      headers: new Headers(init.headers),
      body: init.body ? JSON.parse(String(init.body)) : undefined,
    });
    const route = routes[`${method} ${url.pathname.replace(/^\/api/, "")}`];
    if (!route) return new Response('{"detail":"Not Found"}', { status: 404 });
    const reply = typeof route === "function" ? await route() : route;
    return new Response(reply.status === 204 ? null : JSON.stringify(reply.body ?? {}), {
      status: reply.status,
    });
  });
  vi.stubGlobal("fetch", fetcher);
  return { requests, fetcher };
}

export type HostAnswer = unknown | ((args: Record<string, unknown>) => unknown);

/** Installs a page bridge answering commands from a table; unknown commands reject like the host does. */
export function fakeHost(answers: Record<string, HostAnswer> = {}) {
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  const invoke = vi.fn(async (cmd: string, args: Record<string, unknown> = {}) => {
    calls.push({ cmd, args });
    if (cmd.startsWith("plugin:")) throw `Command ${cmd} not allowed by ACL`;
    if (!(cmd in answers)) throw `Command ${cmd} not found`;
    const a = answers[cmd];
    return typeof a === "function" ? (a as (x: Record<string, unknown>) => unknown)(args) : a;
  });
  window.__LGV__ = {
    invoke,
    convertFileSrc: (p: string, proto = "asset") => `${proto}://localhost/${encodeURIComponent(p)}`,
  };
  return { calls, invoke };
}

export const where: { path: string; action: string } = { path: "", action: "" };

function LocationProbe() {
  const location = useLocation();
  where.path = location.pathname + location.search;
  where.action = useNavigationType();
  return null;
}

export function renderAt(path: string, extra?: ReactNode) {
  return render(
    <I18nProvider>
      <MemoryRouter initialEntries={[path]}>
        <LocationProbe />
        <AppRoutes />
        {extra}
      </MemoryRouter>
    </I18nProvider>,
  );
}

export function resetClient() {
  api.clearToken();
  localStorage.clear();
}

export const me = { name: "Dr. Lin Qing", email: "lin@clinic.test", is_verified: true };
