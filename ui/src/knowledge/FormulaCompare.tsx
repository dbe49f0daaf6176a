import { useId, type FormEvent } from "react";
import { useI18n } from "../i18n";
import { pickField } from "../lib/twins";
import type { FormulaComparison } from "./types";
import { asList, asText } from "./values";

export interface CompareState {
  a: string;
  b: string;
  reply: FormulaComparison | null;
  comparing: boolean;
  error: string;
}

const SMALL_LABEL = "text-xs font-semibold";

function Lines({ items }: { items: unknown }) {
  return (
    <ul className="flex flex-col gap-0.5 list-none p-0 m-0">
      {asList(items).map((line, i) => (
        <li key={i} className="lgv-text">
          {line}
        </li>
      ))}
    </ul>
  );
}

function Column({
  heading,
  indications,
  whenToUse,
}: {
  heading: string;
  indications: unknown;
  whenToUse: unknown;
}) {
  const { t } = useI18n();
  return (
    <div
      className="flex flex-col gap-2 rounded-xl p-4"
      style={{ background: "var(--bg-card)", border: "1px solid var(--border-soft)" }}
    >
      <h3 className="text-lg m-0 lgv-heading" data-testid="compare-heading">
        {heading}
      </h3>
      <span className={`${SMALL_LABEL} lgv-faint`}>{t("formula.indications")}</span>
      <Lines items={indications} />
      <div className="rounded-lg p-3" style={{ background: "var(--bg-base)" }}>
        <span className={`${SMALL_LABEL} lgv-faint`}>{t("formula.whenToUse")}</span>
        <p className="lgv-text m-0">{asText(whenToUse)}</p>
      </div>
    </div>
  );
}

/** Two formula names and the service's comparison of them. */
export function FormulaCompare({
  state,
  onChange,
  onCompare,
}: {
  state: CompareState;
  onChange: (field: "a" | "b", value: string) => void;
  onCompare: () => void;
}) {
  const { t, locale } = useI18n();
  const id = useId();
  const blank = state.a.trim() === "" || state.b.trim() === "";
  const disabled = state.comparing || blank;
  const submit = (e: FormEvent) => {
    e.preventDefault();
    if (!disabled) onCompare();
  };
  // Every field of the comparison follows the twin rule: its `_en` twin in English, itself otherwise.
  const reply = state.reply;
  const field = (key: keyof FormulaComparison) =>
    reply ? pickField(reply as Record<string, unknown>, key, locale) : undefined;
  const overlap = asList(field("ingredient_overlap"));

  return (
    <div className="flex flex-col gap-4" data-testid="formula-compare">
      <form className="flex flex-col gap-3" onSubmit={submit}>
        <div className="grid grid-cols-2 gap-4">
          {(["a", "b"] as const).map((field) => (
            <div key={field} className="flex flex-col gap-1">
              <label className="lgv-label" htmlFor={`${id}-${field}`}>
                {t(field === "a" ? "formula.formulaA" : "formula.formulaB")}
              </label>
              <input
                id={`${id}-${field}`}
                name={`formula-${field}`}
                className="lgv-input"
                placeholder={t(field === "a" ? "formula.formulaAPlaceholder" : "formula.formulaBPlaceholder")}
                value={state[field]}
                onChange={(e) => onChange(field, e.target.value)}
              />
            </div>
          ))}
        </div>
        <div className="flex justify-center">
          <button
            type="submit"
            className="lgv-btn"
            style={{ background: "var(--accent-seal)", color: "#fff", opacity: disabled ? 0.4 : undefined }}
            disabled={disabled}
            data-testid="compare-button"
          >
            {state.comparing ? t("formula.comparing") : t("formula.compareBtn")}
          </button>
        </div>
      </form>
      {state.error && (
        <div
          className="rounded p-3 text-sm lgv-text"
          style={{ background: "#fef2f2", borderLeft: "4px solid var(--accent-seal)" }}
          role="alert"
        >
          {state.error}
        </div>
      )}
      {reply && (
        <div className="flex flex-col gap-4" data-testid="compare-result">
          <div className="rounded-xl p-4 text-center" style={{ border: "2px solid var(--accent-seal)" }}>
            <div className={`${SMALL_LABEL} lgv-seal-ink`}>{t("formula.keyDiff")}</div>
            <p className="font-semibold lgv-text m-0 text-(--accent-ink)">
              {asText(field("key_differentiator"))}
            </p>
          </div>
          <div className="grid grid-cols-2 gap-4">
            <Column
              heading={state.a}
              indications={field("indications_a")}
              whenToUse={field("when_to_use_a")}
            />
            <Column
              heading={state.b}
              indications={field("indications_b")}
              whenToUse={field("when_to_use_b")}
            />
          </div>
          {overlap.length > 0 && (
            <div
              className="rounded-xl p-4 flex flex-col gap-2"
              style={{ background: "var(--bg-card)", border: "1px solid var(--border-soft)" }}
              data-testid="shared-herbs"
            >
              <span className="font-semibold">{t("formula.sharedHerbs")}</span>
              <div className="flex flex-wrap gap-1">
                {overlap.map((herb, i) => (
                  <span
                    key={i}
                    className="text-xs rounded-full px-2 py-0.5"
                    style={{ color: "var(--color-wood)", background: "#e8f0e0" }}
                  >
                    {herb}
                  </span>
                ))}
              </div>
            </div>
          )}
          <div className="grid grid-cols-2 gap-4">
            <div className="flex flex-col gap-1">
              <span className="font-semibold" style={{ color: "var(--color-wood)" }}>
                {t("formula.similarities")}
              </span>
              <Lines items={field("similarities")} />
            </div>
            <div className="flex flex-col gap-1">
              <span className="font-semibold text-(--accent-seal)">{t("formula.differences")}</span>
              <Lines items={field("differences")} />
            </div>
          </div>
        </div>
      )}
    </div>
  );
}
