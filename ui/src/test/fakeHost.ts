import { vi } from "vitest";

export type Handler = (args: Record<string, unknown>) => unknown;

/**
 * Installs a page bridge that answers each command from `handlers` (a thrown value or rejected promise
 * becomes the rejection text, as the host sends it) and records every call.
 */
export function installHost(handlers: Record<string, Handler>) {
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  window.__LGV__ = {
    invoke: vi.fn(async (cmd: string, args: Record<string, unknown> = {}) => {
      calls.push({ cmd, args: JSON.parse(JSON.stringify(args)) as Record<string, unknown> });
      const handler = handlers[cmd];
      if (!handler) throw `Command ${cmd} not found`;
      return handler(args);
    }),
    convertFileSrc: (path: string) => path,
  };
  return {
    calls,
    called: (cmd: string) => calls.filter((c) => c.cmd === cmd),
  };
}

export function removeHost() {
  delete window.__LGV__;
}
