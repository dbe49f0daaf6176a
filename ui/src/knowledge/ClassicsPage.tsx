import { useEffect, useRef, useState, type FormEvent } from "react";
import { api } from "../api";
import { useBreadcrumb } from "../layout";
import { failureText } from "../lib/failureText";
import { Notice } from "../ui";
import { cutPassage, relevance } from "./passage";
import { RecordCard } from "./RecordCard";
import { PageHeading } from "./SearchForm";
import type { ClassicExcerpt } from "./types";
import { useI18n } from "../i18n";
import { pickText } from "../lib/twins";

const CLASSIC_EXAMPLES = ["心悸失眠阴虚", "咳嗽风寒", "肝郁气滞", "脾虚湿盛", "温病营血"];

function RelevanceBar({ score }: { score: unknown }) {
  const { width, label } = relevance(score);
  return (
    <div className="flex items-center gap-1.5 shrink-0 text-xs text-(--text-secondary)">
      <div
        className="rounded-full overflow-hidden"
        style={{ width: "3rem", height: "0.375rem", background: "var(--border-soft)" }}
      >
        <div
          className="h-full"
          style={{ width, background: "var(--color-wood)" }}
          data-testid="relevance-fill"
        />
      </div>
      <span data-testid="relevance-label">{label}</span>
    </div>
  );
}

function HitCard({ hit, open, onToggle }: { hit: ClassicExcerpt; open: boolean; onToggle: () => void }) {
  // The page's own texts stay Chinese; the records' texts follow the interface language.
  const { t, locale } = useI18n();
  const chapter = pickText(hit, "chapter", locale);
  const interpretation = pickText(hit, "modern_interpretation", locale);
  return (
    <RecordCard
      open={open}
      onToggle={onToggle}
      testId="classic-hit"
      head={
        <div className="flex items-start justify-between gap-2">
          <div>
            <span className="lgv-heading-seal">《{pickText(hit, "source_name", locale)}》</span>{" "}
            {chapter && <span style={{ color: "var(--gold-subtle)" }}>{chapter}</span>}
          </div>
          <RelevanceBar score={hit.relevance_score} />
        </div>
      }
      folded={
        <p className="lgv-text m-0 font-(family-name:--font-serif)" data-testid="classic-hit-text">
          {cutPassage(pickText(hit, "text_excerpt", locale))}
        </p>
      }
      unfolded={
        interpretation && (
          <p className="lgv-text m-0 pt-2 mt-1" style={{ borderTop: "1px solid var(--border-soft)" }}>
            <span className="text-(--accent-ink)">{t("classicsPage.modernReading")}</span>
            {interpretation}
          </p>
        )
      }
    />
  );
}

/** The semantic search over the classical texts; its texts are Chinese in both languages. */
export function ClassicsPage() {
  const { t } = useI18n();
  useBreadcrumb([{ label: t("classicsPage.crumb") }]);
  const [text, setText] = useState("");
  const [list, setList] = useState<ClassicExcerpt[]>([]);
  const [searching, setSearching] = useState(false);
  const [searched, setSearched] = useState(false);
  const [error, setError] = useState("");
  const [open, setOpen] = useState<number | null>(null);
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  const search = (given?: string) => {
    const query = given ?? text;
    if (query.trim() === "") return;
    setSearching(true);
    setSearched(true);
    setOpen(null);
    setError("");
    api.searchClassics(query, 10).then(
      (reply) => {
        if (!live.current) return;
        setList(
          Array.isArray(reply)
            ? reply.filter((r): r is ClassicExcerpt => r !== null && typeof r === "object")
            : [],
        );
        setSearching(false);
      },
      (err: unknown) => {
        if (!live.current) return;
        setList([]);
        setError(failureText(err, t("classicsPage.failed")));
        setSearching(false);
      },
    );
  };

  const submit = (e: FormEvent) => {
    e.preventDefault();
    search();
  };
  const disabled = searching || text.trim() === "";

  return (
    <div
      className="mx-auto p-6 flex flex-col gap-4"
      style={{ maxWidth: "56rem" }}
      data-testid="classics-page"
    >
      <PageHeading title={t("classicsPage.title")} sub={t("classicsPage.subtitle")} />
      <form className="flex gap-2" onSubmit={submit} role="search">
        <input
          className="lgv-input flex-1"
          placeholder={t("classicsPage.placeholder")}
          aria-label={t("classicsPage.placeholder")}
          value={text}
          onChange={(e) => setText(e.target.value)}
          name="classics-search"
        />
        <button
          type="submit"
          className="lgv-btn shrink-0"
          style={{ background: "var(--accent-ink)", color: "#fff", opacity: disabled ? 0.4 : undefined }}
          disabled={disabled}
        >
          {searching ? t("classicsPage.searching") : t("classicsPage.search")}
        </button>
      </form>
      {!searched && (
        <div className="flex flex-wrap gap-2" data-testid="classic-examples">
          {CLASSIC_EXAMPLES.map((ex) => (
            <button
              key={ex}
              type="button"
              className="rounded-full px-3 py-1 text-sm"
              style={{
                background: "var(--bg-card)",
                border: "1px solid var(--border-soft)",
                color: "var(--text-primary)",
              }}
              onClick={() => {
                setText(ex);
                search(ex);
              }}
            >
              {ex}
            </button>
          ))}
        </div>
      )}
      {searching && <p className="text-(--text-secondary)">{t("classicsPage.searching")}</p>}
      {error && (
        <Notice tone="danger" className="rounded-lg lgv-text">
          {error}
        </Notice>
      )}
      {searched && !searching && !error && list.length === 0 && (
        <p className="text-(--text-secondary)">{t("classicsPage.noResults")}</p>
      )}
      <div className="flex flex-col gap-2">
        {list.map((hit, i) => (
          <HitCard key={i} hit={hit} open={open === i} onToggle={() => setOpen(open === i ? null : i)} />
        ))}
      </div>
    </div>
  );
}
