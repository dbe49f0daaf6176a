import { useRef } from "react";
import { useI18n } from "../i18n";

interface Props {
  label: string;
  preview: string | null;
  onChoose: (file: File) => void;
  onRemove: () => void;
  testId?: string;
  /** The file box's id, for a visible label beside the field. */
  inputId?: string;
}

/** One side of the insurance card: its picture with "Remove", or an upload button. */
export function InsuranceCardField({ label, preview, onChoose, onRemove, testId, inputId }: Props) {
  const { t } = useI18n();
  const input = useRef<HTMLInputElement>(null);
  return (
    <div className="flex items-center gap-2" data-testid={testId}>
      {preview ? (
        <>
          <img
            src={preview}
            alt={label}
            className="rounded object-cover border"
            style={{ width: 80, height: 50, borderColor: "var(--border-hairline)" }}
          />
          <button type="button" className="lgv-btn lgv-btn-ghost text-xs" onClick={onRemove}>
            {t("patient.field.removeCard")}
          </button>
        </>
      ) : (
        <button
          type="button"
          className="lgv-btn lgv-btn-ghost text-xs"
          onClick={() => input.current?.click()}
        >
          {t("patient.field.uploadCard")}
        </button>
      )}
      <input
        ref={input}
        id={inputId}
        type="file"
        accept="image/*"
        className="hidden"
        aria-label={label}
        onChange={(e) => {
          const file = e.target.files?.[0];
          if (file) onChoose(file);
          e.target.value = "";
        }}
      />
    </div>
  );
}
