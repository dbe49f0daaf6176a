import { useI18n } from "../i18n";
import { Card } from "../layout";
import { SERIF } from "../theme/fonts";
import { displayNames } from "./lookup";
import { cutPassage, normalisePassage } from "./passage";
import type { HubResults } from "./hub";
import type { AcupointEntry, ClassicExcerpt, FormulaEntry, HerbEntry, KnowledgeEntry } from "./types";
import { pickText } from "../lib/twins";
import { asText } from "./values";

const SMALL = { color: "var(--text-secondary)" };
const TWO_LINES = "line-clamp-2";

interface Props {
  results: HubResults;
  onOpen: (entry: KnowledgeEntry) => void;
  onOpenPassage: (item: ClassicExcerpt) => void;
}

function Names({ entry }: { entry: KnowledgeEntry }) {
  const { locale } = useI18n();
  const names = displayNames(locale, { name_cn: asText(entry.name_cn), name_en: asText(entry.name_en) });
  const chinese = names.main === asText(entry.name_cn);
  return (
    <span className="font-semibold" style={chinese ? { fontFamily: SERIF } : undefined}>
      {names.main}
    </span>
  );
}

function second(locale: string, entry: KnowledgeEntry): string {
  return displayNames(locale, { name_cn: asText(entry.name_cn), name_en: asText(entry.name_en) }).second;
}

function HerbBody({ e }: { e: HerbEntry }) {
  const { locale } = useI18n();
  const pinyin = asText(e.pinyin);
  const other = second(locale, e);
  const text = (key: string) => pickText(e, key, locale);
  return (
    <>
      <div className="flex items-baseline gap-2 flex-wrap">
        <Names entry={e} />
        {pinyin && <span className="text-xs text-(--text-muted)">{pinyin}</span>}
        {other && (
          <span className="text-xs" style={SMALL}>
            {other}
          </span>
        )}
      </div>
      <div className="flex items-center gap-2 flex-wrap text-xs" style={SMALL}>
        {text("meridians") && <span className="lgv-chip">{text("meridians")}</span>}
        {text("properties") && <span>{text("properties")}</span>}
      </div>
      {text("functions") && (
        <p className={`text-xs ${TWO_LINES}`} style={SMALL}>
          {text("functions")}
        </p>
      )}
    </>
  );
}

function FormulaBody({ e }: { e: FormulaEntry }) {
  const { locale } = useI18n();
  const other = second(locale, e);
  const text = (key: string) => pickText(e, key, locale);
  return (
    <>
      <Names entry={e} />
      {other && (
        <span className="text-xs" style={SMALL}>
          {other}
        </span>
      )}
      <div className="flex items-center gap-2 flex-wrap text-xs" style={SMALL}>
        {text("source") && <span className="lgv-chip">{text("source")}</span>}
        {text("pattern") && <span>{text("pattern")}</span>}
      </div>
    </>
  );
}

function AcupointBody({ e }: { e: AcupointEntry }) {
  const { locale } = useI18n();
  const other = second(locale, e);
  const meridian = pickText(e, "meridian", locale);
  return (
    <>
      <div className="flex items-baseline gap-2 flex-wrap">
        <Names entry={e} />
        {asText(e.code) && <span className="text-xs text-(--accent-seal)">{asText(e.code)}</span>}
        {other && (
          <span className="text-xs" style={SMALL}>
            {other}
          </span>
        )}
      </div>
      {meridian && (
        <div>
          <span className="lgv-chip">{meridian}</span>
        </div>
      )}
    </>
  );
}

function ClassicBody({ item }: { item: ClassicExcerpt }) {
  const { locale } = useI18n();
  const chapter = pickText(item, "chapter", locale);
  const interpretation = pickText(item, "modern_interpretation", locale);
  return (
    <>
      <div>
        <span className="font-(family-name:--font-serif)">《{pickText(item, "source_name", locale)}》</span>
        {chapter && (
          <span className="text-xs" style={SMALL}>
            {" "}
            · {chapter}
          </span>
        )}
      </div>
      <p className={`italic text-sm ${TWO_LINES}`}>
        "{cutPassage(normalisePassage(pickText(item, "text_excerpt", locale)))}"
      </p>
      {interpretation && <p className="text-xs text-(--text-muted)">{interpretation}</p>}
    </>
  );
}

const ENTRY =
  "lgv-card w-full text-left p-3 flex flex-col gap-1 hover:shadow-md transition-shadow cursor-pointer";

/** The hub's results for one tab; an entry opens its record or its passage. */
export function HubResultList({ results, onOpen, onOpenPassage }: Props) {
  const { t } = useI18n();
  if (results.list.length === 0)
    return (
      <Card>
        <p className="text-center" style={SMALL} data-testid="knowledge-no-results">
          {t("knowledge.noResults")}
        </p>
      </Card>
    );
  return (
    <div className="flex flex-col gap-2" data-testid="knowledge-results">
      {results.tab === "classics"
        ? results.list.map((item, i) => (
            <button
              key={i}
              type="button"
              className={ENTRY}
              onClick={() => onOpenPassage(item)}
              data-testid="knowledge-result"
            >
              <ClassicBody item={item} />
            </button>
          ))
        : results.list.map((e) => (
            <button
              key={String(e.id)}
              type="button"
              className={ENTRY}
              onClick={() => onOpen(e)}
              data-testid="knowledge-result"
            >
              {results.tab === "herbs" ? (
                <HerbBody e={e as HerbEntry} />
              ) : results.tab === "formulas" ? (
                <FormulaBody e={e as FormulaEntry} />
              ) : (
                <AcupointBody e={e as AcupointEntry} />
              )}
            </button>
          ))}
    </div>
  );
}
