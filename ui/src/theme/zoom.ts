// Page zoom: one factor for the whole document, kept in local storage, changed by Ctrl/Meta + = / - / 0.
export const ZOOM_KEY = "lgv_zoom";
export const ZOOM_MIN = 0.6;
export const ZOOM_MAX = 2;
export const ZOOM_STEP = 0.1;

let factor = 1;

export function clampZoom(z: number): number {
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, Math.round(z * 10) / 10));
}

export function currentZoom(): number {
  return factor;
}

export function applyZoom(z: number): void {
  factor = z;
  const style = document.documentElement.style;
  if (z === 1) style.removeProperty("zoom");
  else style.setProperty("zoom", String(z));
}

export function storedZoom(): number {
  let text: string | null;
  try {
    text = localStorage.getItem(ZOOM_KEY);
  } catch {
    text = null;
  }
  if (text === null) return 1;
  const n = Number(text);
  return Number.isFinite(n) && n > 0 ? clampZoom(n) : 1;
}

const ACTIONS: Record<string, (z: number) => number> = {
  Equal: (z) => clampZoom(z + ZOOM_STEP),
  NumpadAdd: (z) => clampZoom(z + ZOOM_STEP),
  Minus: (z) => clampZoom(z - ZOOM_STEP),
  NumpadSubtract: (z) => clampZoom(z - ZOOM_STEP),
  Digit0: () => 1,
  Numpad0: () => 1,
};

// keydown, not keypress: a key press never fires for Ctrl with = - 0.
function onKeyDown(event: KeyboardEvent): void {
  if (!event.ctrlKey && !event.metaKey) return;
  const action = ACTIONS[event.code];
  if (!action) return;
  event.preventDefault();
  const next = action(factor);
  applyZoom(next);
  try {
    localStorage.setItem(ZOOM_KEY, String(next));
  } catch {
    // The factor still applies for this run.
  }
}

/** Applies the stored zoom and listens for the keys; returns a function that stops listening. */
export function startZoom(): () => void {
  applyZoom(storedZoom());
  window.addEventListener("keydown", onKeyDown);
  return () => window.removeEventListener("keydown", onKeyDown);
}
