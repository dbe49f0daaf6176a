// Build-time settings of the remote service. Vite replaces import.meta.env.* when it bundles.
const DEFAULT_API_BASE = "http://127.0.0.1:8787/api";

export function normaliseBase(raw: string | undefined): string {
  const value = (raw ?? "").trim() || DEFAULT_API_BASE;
  return value.replace(/\/+$/, "");
}

export const API_BASE = normaliseBase(import.meta.env.VITE_API_BASE as string | undefined);
