// The only module that touches the page bridge the shell injects before any script runs.

export interface PageBridge {
  invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown>;
  convertFileSrc(path: string, protocol?: string): string;
}

declare global {
  interface Window {
    __LGV__?: PageBridge;
  }
}

export const NO_BRIDGE = "The Lingvale host is not available in this window";

function bridge(): PageBridge | undefined {
  return typeof window === "undefined" ? undefined : window.__LGV__;
}

/** Calls a host command; rejects with the host's message text (never an Error object). */
export function invoke<T = unknown>(
  cmd: string,
  args: Record<string, unknown> = {},
  options?: unknown,
): Promise<T> {
  const b = bridge();
  if (!b) return Promise.reject(NO_BRIDGE);
  try {
    return b.invoke(cmd, args, options) as Promise<T>;
  } catch (e) {
    return Promise.reject(e instanceof Error ? e.message : String(e));
  }
}

/** The host's scheme for the stored insurance-card photos (files of the data folder's cards folder). */
export const CARD_PROTOCOL = "lgv-card";

export function convertFileSrc(filePath: string, protocol = "asset"): string {
  const b = bridge();
  if (!b) return "";
  return b.convertFileSrc(filePath, protocol);
}
