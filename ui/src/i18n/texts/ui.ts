import type { Texts } from "./types";

// Texts of the shared visual pieces (src/ui).
export const ui = {
  // The same in both languages on purpose: scripts and assistive tools find a dialog's close button by it.
  "ui.close": ["Close", "Close"],
} satisfies Texts;
