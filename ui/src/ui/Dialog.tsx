import { createContext, useContext, useId, type CSSProperties, type ReactNode, type Ref } from "react";
import { useI18n } from "../i18n";
import { useEscapeKey } from "../lib/useEscapeKey";
import { LAYER, type Layer } from "./layers";

/** The tints laid under a dialog: the warm ink of most dialogs, and the plain greys of the older forms. */
export type Backdrop = "warm" | "black" | "dim";

const BACKDROPS: Record<Backdrop, string> = {
  warm: "lgv-backdrop",
  black: "lgv-backdrop lgv-backdrop-black",
  dim: "lgv-backdrop lgv-backdrop-dim",
};

const TitleId = createContext<string | undefined>(undefined);

export interface DialogProps {
  /** Called on Esc (when this dialog is the top one) and on a click on the backdrop itself. */
  onClose: () => void;
  /** The dialog's name when it shows no `DialogTitle`. */
  label?: string;
  layer?: Layer;
  backdrop?: Backdrop;
  /** A form whose typing would be lost keeps the backdrop click from closing it. */
  closeOnBackdrop?: boolean;
  /** Long forms: the backdrop scrolls and the card starts at the top. */
  scrolls?: boolean;
  /** Overrides the backdrop's vertical placement of the card (a card pinned where it first stood). */
  align?: "center" | "start";
  /** A panel drawn by its own classes instead of the standard card. */
  bare?: boolean;
  className?: string;
  style?: CSSProperties;
  testId?: string;
  cardTestId?: string;
  cardRef?: Ref<HTMLDivElement>;
  /** Stands above the card inside the same backdrop, for a confirmation the dialog asks. */
  after?: ReactNode;
  children: ReactNode;
}

/**
 * Every modal of the page: a backdrop that closes on a click outside the card, Esc through the shared
 * stack (only the top dialog closes), and the dialog named by its `DialogTitle` for assistive tools.
 */
export function Dialog({
  onClose,
  label,
  layer = "dialog",
  backdrop = "warm",
  closeOnBackdrop = true,
  scrolls = false,
  align,
  bare = false,
  className = "",
  style,
  testId,
  cardTestId,
  cardRef,
  after,
  children,
}: DialogProps) {
  useEscapeKey(onClose);
  const titleId = useId();
  const placement = (align ?? (scrolls ? "start" : "center")) === "start" ? "items-start" : "items-center";
  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-label={label}
      aria-labelledby={label === undefined ? titleId : undefined}
      className={`${BACKDROPS[backdrop]} ${placement}${scrolls ? " overflow-y-auto" : ""}`}
      style={{ zIndex: LAYER[layer] }}
      onClick={(e) => {
        if (closeOnBackdrop && e.target === e.currentTarget) onClose();
      }}
      data-testid={testId}
    >
      <div
        ref={cardRef}
        className={`${bare ? "" : "lgv-card "}w-full ${className}`}
        style={style}
        data-testid={cardTestId}
      >
        <TitleId.Provider value={titleId}>{children}</TitleId.Provider>
      </div>
      {after}
    </div>
  );
}

/** The heading that names its dialog; `as` keeps each dialog's own heading level. */
export function DialogTitle({
  as: Tag = "h2",
  className,
  style,
  testId,
  children,
}: {
  as?: "h2" | "h3" | "div";
  /** A panel drawn by its own classes instead of the standard card. */
  bare?: boolean;
  className?: string;
  style?: CSSProperties;
  testId?: string;
  children: ReactNode;
}) {
  const id = useContext(TitleId);
  return (
    <Tag id={id} className={className} style={style} data-testid={testId}>
      {children}
    </Tag>
  );
}

/** The "✕" at the right of a dialog's header. */
export function CloseButton({ onClick, className }: { onClick: () => void; className?: string }) {
  const { t } = useI18n();
  return (
    <button type="button" aria-label={t("ui.close")} className={className} onClick={onClick}>
      ✕
    </button>
  );
}
