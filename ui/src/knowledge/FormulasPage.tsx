import { useEffect, useRef, useState, type FormEvent } from "react";
import { api } from "../api";
import { useI18n } from "../i18n";
import { useBreadcrumb } from "../layout";
import { ResultsList } from "../ui";
import { failureText } from "../lib/failureText";
import { FormulaCard } from "./FormulaCard";
import { FormulaCompare, type CompareState } from "./FormulaCompare";
import { PageHeading, SearchForm } from "./SearchForm";
import type { FormulaComparison, FormulaEntry } from "./types";
import { useListSearch } from "./useListSearch";

type View = "browse" | "compare";

function ViewButton({ active, label, onClick }: { active: boolean; label: string; onClick: () => void }) {
  return (
    <button
      type="button"
      className="lgv-btn"
      aria-pressed={active}
      style={
        active
          ? { background: "var(--accent-ink)", color: "#fff", border: "1px solid var(--accent-ink)" }
          : {
              background: "var(--bg-card)",
              color: "var(--text-primary)",
              border: "1px solid var(--border-soft)",
            }
      }
      onClick={onClick}
    >
      {label}
    </button>
  );
}

/** The library's formulas, and a comparison of two of them written by the service. */
export function FormulasPage() {
  const { t } = useI18n();
  useBreadcrumb([{ label: t("nav.knowledge") }, { label: t("formula.pageTitle") }]);
  const [view, setView] = useState<View>("browse");
  const [text, setText] = useState("");
  const [open, setOpen] = useState<string | null>(null);
  const { list, loading, failure, search } = useListSearch<FormulaEntry, string>(
    (q) => api.searchFormulas({ q }),
    "",
  );
  const [compare, setCompare] = useState<CompareState>({
    a: "",
    b: "",
    reply: null,
    comparing: false,
    error: "",
  });
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  const submit = (e: FormEvent) => {
    e.preventDefault();
    search(text);
  };

  const runCompare = () => {
    const a = compare.a.trim();
    const b = compare.b.trim();
    if (a === "" || b === "") return;
    setCompare((s) => ({ ...s, comparing: true, error: "", reply: null }));
    api.compareFormulas<FormulaComparison>(a, b).then(
      (reply) => {
        if (live.current) setCompare((s) => ({ ...s, comparing: false, reply: reply ?? null }));
      },
      (err: unknown) => {
        if (live.current)
          setCompare((s) => ({ ...s, comparing: false, error: failureText(err, t("formula.compareError")) }));
      },
    );
  };

  return (
    <div
      className="mx-auto p-6 flex flex-col gap-4"
      style={{ maxWidth: "64rem" }}
      data-testid="formulas-page"
    >
      <PageHeading
        title={t("screen.formulaHeading", { title: t("formula.pageTitle") })}
        action={
          <div className="flex gap-2">
            <ViewButton
              active={view === "browse"}
              label={t("formula.tabBrowse")}
              onClick={() => setView("browse")}
            />
            <ViewButton
              active={view === "compare"}
              label={t("formula.tabCompare")}
              onClick={() => setView("compare")}
            />
          </div>
        }
      />
      {view === "compare" ? (
        <FormulaCompare
          state={compare}
          onChange={(field, value) => setCompare((s) => ({ ...s, [field]: value }))}
          onCompare={runCompare}
        />
      ) : (
        <>
          <SearchForm
            value={text}
            onChange={setText}
            onSubmit={submit}
            placeholder={t("formula.searchPlaceholder")}
            button={t("formula.search")}
            name="formula-search"
          />
          <ResultsList
            list={list}
            loading={loading}
            failure={failure}
            failureFallback={t("detail.loadError")}
            loadingText={t("formula.loading")}
            emptyText={t("formula.noResults")}
            idOf={(f) => String(f.id)}
            open={open}
            onOpen={setOpen}
          >
            {(f, unfolded, onToggle) => (
              <FormulaCard key={String(f.id)} formula={f} open={unfolded} onToggle={onToggle} />
            )}
          </ResultsList>
        </>
      )}
    </div>
  );
}
