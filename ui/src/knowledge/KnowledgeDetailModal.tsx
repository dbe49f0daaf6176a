import { useEffect, useState } from "react";
import { useI18n } from "../i18n";
import { SERIF } from "../theme/fonts";
import { DialogTitle } from "../ui";
import { DialogCard } from "./DialogCard";
import { detailTabs, tabLabels, type DetailField } from "./fields";
import { displayNames } from "./lookup";
import type { KnowledgeKind } from "./types";
import { useKnowledgeDetail } from "./useKnowledgeDetail";

interface Props {
  kind: KnowledgeKind;
  name: string;
  onClose: () => void;
}

function Field({ field, name }: { field: DetailField; name: string }) {
  return (
    <div className="flex flex-col gap-1" data-field={name}>
      <span className="lgv-label text-(--accent-seal)">{field.label}</span>
      {field.kind === "text" && <p className="text-sm lgv-text">{field.text}</p>}
      {field.kind === "chips" && (
        <div className="flex flex-wrap gap-1">
          {field.chips.map((c, i) => (
            <span key={i} className="lgv-chip">
              {c}
            </span>
          ))}
        </div>
      )}
      {field.kind === "lines" && (
        <div className="flex flex-col gap-0.5 text-sm">
          {field.lines.map(([key, value]) => (
            <div key={key}>
              <span className="text-(--accent-seal)">{key}:</span> {value}
            </div>
          ))}
        </div>
      )}
    </div>
  );
}

/** The full reference record of a herb, formula or acupoint, found by name. */
export function KnowledgeDetailModal({ kind, name, onClose }: Props) {
  const { t, locale } = useI18n();
  const { entry, loading, message } = useKnowledgeDetail(kind, name, locale, t);
  const [tab, setTab] = useState(0);
  useEffect(() => setTab(0), [kind, name]);

  const names = entry ? displayNames(locale, entry) : null;
  const tabs = entry
    ? detailTabs(kind, entry, locale)
    : tabLabels(kind).map((label) => ({ label, fields: [] }));
  const code = kind === "acupoint" && entry && typeof entry.code === "string" ? entry.code : "";
  const pinyin = entry && typeof entry.pinyin === "string" ? entry.pinyin : "";

  return (
    <DialogCard
      testId="knowledge-detail"
      layer="reference"
      onClose={onClose}
      pinKey={loading ? null : `${kind}\u0000${name}\u0000${locale}`}
      title={
        <>
          <DialogTitle
            as="h3"
            className="text-lg font-semibold"
            style={locale !== "en" ? { fontFamily: SERIF } : undefined}
            testId="knowledge-detail-title"
          >
            {loading ? "" : names ? names.main : name}
          </DialogTitle>
          {names && (
            <div className="flex items-center gap-2 text-xs text-(--text-secondary)">
              {pinyin && <span>{pinyin}</span>}
              {names.second && <span>· {names.second}</span>}
              {code && (
                <span
                  className="lgv-chip"
                  style={{ background: "var(--accent-seal)", color: "var(--text-on-dark)", border: "none" }}
                >
                  {code}
                </span>
              )}
            </div>
          )}
        </>
      }
    >
      {loading ? (
        <p className="text-center text-sm text-(--text-secondary)">{t("detail.loading")}</p>
      ) : message ? (
        <p className="text-center text-sm text-(--status-warn)" data-testid="knowledge-detail-message">
          {message}
        </p>
      ) : (
        <>
          <div
            className="flex gap-4 border-b border-(--border-hairline)"
            role="tablist"
            data-testid="knowledge-detail-tabs"
          >
            {tabs.map((tb, i) => (
              <button
                key={tb.label}
                type="button"
                role="tab"
                aria-selected={i === tab}
                className="pb-1 text-sm"
                style={
                  i === tab
                    ? {
                        color: "var(--accent-seal)",
                        fontWeight: 600,
                        borderBottom: "2px solid var(--accent-seal)",
                      }
                    : { color: "var(--text-secondary)", fontWeight: 500 }
                }
                onClick={() => setTab(i)}
              >
                {t(tb.label)}
              </button>
            ))}
          </div>
          <div className="flex flex-col gap-3">
            {(tabs[tab]?.fields ?? []).map((f) => (
              <Field key={f.label} name={f.label} field={{ ...f, label: t(f.label) }} />
            ))}
          </div>
        </>
      )}
    </DialogCard>
  );
}
