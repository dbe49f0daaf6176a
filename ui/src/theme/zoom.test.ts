import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { applyZoom, clampZoom, currentZoom, startZoom } from "./zoom";

let stop: (() => void) | null = null;

afterEach(() => {
  stop?.();
  stop = null;
  applyZoom(1);
});

// jsdom's style object drops "zoom", so the test watches what the page writes to the root element.
let zoomProperty = "";
beforeEach(() => {
  zoomProperty = "";
  const style = document.documentElement.style;
  vi.spyOn(style, "setProperty").mockImplementation((name: string, value: string | null) => {
    if (name === "zoom") zoomProperty = value ?? "";
  });
  vi.spyOn(style, "removeProperty").mockImplementation((name: string) => {
    if (name === "zoom") zoomProperty = "";
    return "";
  });
});
afterEach(() => vi.restoreAllMocks());
const inline = () => zoomProperty;

function press(code: string, mods: KeyboardEventInit = { ctrlKey: true }) {
  const event = new KeyboardEvent("keydown", { code, cancelable: true, ...mods });
  window.dispatchEvent(event);
  return event;
}

describe("clampZoom", () => {
  it.each([
    [5, 2],
    [0.55, 0.6],
    [0.44, 0.6],
    [1.25, 1.3],
    [1.04, 1],
    [2.05, 2],
  ])("%s → %s", (z, expected) => expect(clampZoom(z)).toBe(expected));
});

describe("start", () => {
  it.each([
    [null, 1],
    ["5", 2],
    ["0.55", 0.6],
    ["0.44", 0.6],
    ["1.1", 1.1],
    ["abc", 1],
    ["0", 1],
    ["-1", 1],
    ["Infinity", 1],
  ])("stored %s starts at %s and is not rewritten", (stored, expected) => {
    if (stored !== null) localStorage.setItem("lgv_zoom", stored);
    stop = startZoom();
    expect(currentZoom()).toBe(expected);
    expect(inline()).toBe(expected === 1 ? "" : String(expected));
    expect(localStorage.getItem("lgv_zoom")).toBe(stored);
  });
});

describe("keys", () => {
  it("ten presses of Ctrl+= from 1 reach exactly 2 without drift", () => {
    stop = startZoom();
    const seen: string[] = [];
    for (let i = 0; i < 10; i++) {
      press("Equal");
      seen.push(localStorage.getItem("lgv_zoom")!);
    }
    expect(seen).toEqual(["1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2"]);
    expect(inline()).toBe("2");
    press("NumpadAdd");
    expect(localStorage.getItem("lgv_zoom")).toBe("2");
  });

  it("stops at 0.6 going down, with Meta as well as Ctrl", () => {
    localStorage.setItem("lgv_zoom", "0.7");
    stop = startZoom();
    press("Minus", { metaKey: true });
    press("NumpadSubtract");
    expect(currentZoom()).toBe(0.6);
    expect(localStorage.getItem("lgv_zoom")).toBe("0.6");
  });

  it('Ctrl+0 resets to 1, stores "1" and removes the property', () => {
    localStorage.setItem("lgv_zoom", "1.3");
    stop = startZoom();
    expect(inline()).toBe("1.3");
    const e = press("Digit0");
    expect(e.defaultPrevented).toBe(true);
    expect(localStorage.getItem("lgv_zoom")).toBe("1");
    expect(inline()).toBe("");
  });

  it("ignores keys without Ctrl or Meta and other keys, and does not look at Shift or Alt", () => {
    stop = startZoom();
    expect(press("Equal", {}).defaultPrevented).toBe(false);
    expect(press("KeyA").defaultPrevented).toBe(false);
    expect(localStorage.getItem("lgv_zoom")).toBeNull();
    press("Equal", { ctrlKey: true, shiftKey: true, altKey: true });
    expect(currentZoom()).toBe(1.1);
  });

  it("does not act on keypress events", () => {
    stop = startZoom();
    window.dispatchEvent(new KeyboardEvent("keypress", { code: "Equal", ctrlKey: true }));
    expect(currentZoom()).toBe(1);
  });
});
