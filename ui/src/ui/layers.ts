/**
 * The one stacking scale of the page. A dialog sits over the page and its toasts; a confirmation over the
 * dialog that asked it; a reference dialog (a library record opened from inside another dialog) over both.
 */
export const LAYER = {
  toast: 40,
  dialog: 50,
  confirm: 60,
  reference: 70,
} as const;

export type Layer = keyof typeof LAYER;
