import { useI18n } from "../i18n";
import { displayNames } from "./lookup";
import { CautionLine, FieldLine, RecordCard, SourceLine } from "./RecordCard";
import type { FormulaEntry } from "./types";
import { pickField, pickText } from "../lib/twins";
import { asList, asText, compositionTags, joinList } from "./values";

/** The composition as tags; a composition that is no list shows as its JSON text. */
function Composition({ value, locale }: { value: unknown; locale: string }) {
  if (value === undefined || value === null) return null;
  if (!Array.isArray(value))
    return <p className="text-xs lgv-text text-(--text-secondary)">{JSON.stringify(value)}</p>;
  const tags = compositionTags(value, locale);
  if (tags.length === 0) return null;
  return (
    <div className="flex flex-wrap gap-1">
      {tags.map((tag, i) => (
        <span
          key={i}
          className="text-xs rounded px-1.5 py-0.5"
          style={{ border: "1px solid var(--border-soft)" }}
        >
          {tag}
        </span>
      ))}
    </div>
  );
}

export function FormulaCard({
  formula,
  open,
  onToggle,
}: {
  formula: FormulaEntry;
  open: boolean;
  onToggle: () => void;
}) {
  const { t, locale } = useI18n();
  const names = displayNames(locale, { name_cn: asText(formula.name_cn), name_en: asText(formula.name_en) });
  const label = (key: string) => `${t(key)}：`;
  const field = (key: string) => pickField(formula, key, locale);
  const text = (key: string) => pickText(formula, key, locale);
  const actions = Array.isArray(field("actions")) ? asList(field("actions")).join("、") : "";
  return (
    <RecordCard
      open={open}
      onToggle={onToggle}
      testId="formula-card"
      head={
        <div className="flex items-start justify-between gap-2">
          <div>
            <h3 className="text-base m-0">{names.main}</h3>
            <div className="text-xs flex gap-2 text-(--text-secondary)">
              {asText(formula.pinyin) && <span>{asText(formula.pinyin)}</span>}
              {names.second && <span>{names.second}</span>}
            </div>
          </div>
          {text("source") && (
            <span className="text-xs shrink-0 text-(--text-secondary)">{text("source")}</span>
          )}
        </div>
      }
      folded={
        <>
          <Composition value={formula.composition} locale={locale} />
          <FieldLine label={label("formula.actions")} value={actions} />
        </>
      }
      unfolded={
        <>
          <FieldLine label={label("formula.pattern")} value={text("pattern")} />
          <FieldLine label={label("formula.symptoms")} value={joinList(field("symptoms"), "、")} />
          <FieldLine label={label("formula.mainIndications")} value={text("indications")} />
          <FieldLine label={label("formula.preparation")} value={text("preparation")} />
          <FieldLine label={label("formula.dosageForm")} value={text("dosage_form")} />
          <FieldLine label={label("formula.related")} value={joinList(field("related_formulas"), "、")} />
          <CautionLine label={label("formula.contraindications")} value={text("contraindications")} />
          <SourceLine source={text("source_book")} />
        </>
      }
    />
  );
}
