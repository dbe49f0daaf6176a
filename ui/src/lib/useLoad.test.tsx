import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { useLoad } from "./useLoad";

function deferred<T>() {
  let resolve!: (v: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

describe("useLoad", () => {
  it("goes from loading to ready, and to failed with the rejection kept", async () => {
    const ok = renderHook(() => useLoad(() => Promise.resolve(42), []));
    expect(ok.result.current.status).toBe("loading");
    await waitFor(() => expect(ok.result.current.status).toBe("ready"));
    expect(ok.result.current.data).toBe(42);

    const bad = renderHook(() => useLoad(() => Promise.reject("database is locked"), []));
    await waitFor(() => expect(bad.result.current.status).toBe("failed"));
    expect(bad.result.current.error).toBe("database is locked");
  });

  it("drops an older answer that arrives after a newer one", async () => {
    const first = deferred<string>();
    const second = deferred<string>();
    const loads = { a: first.promise, b: second.promise };
    const hook = renderHook(({ key }: { key: "a" | "b" }) => useLoad(() => loads[key], [key]), {
      initialProps: { key: "a" as "a" | "b" },
    });
    hook.rerender({ key: "b" });
    await act(async () => second.resolve("newer"));
    await act(async () => first.resolve("older"));
    expect(hook.result.current.data).toBe("newer");
  });

  it("reload runs the load again", async () => {
    let calls = 0;
    const hook = renderHook(() => useLoad(() => Promise.resolve(++calls), []));
    await waitFor(() => expect(hook.result.current.data).toBe(1));
    act(() => hook.result.current.reload());
    await waitFor(() => expect(hook.result.current.data).toBe(2));
  });
});
