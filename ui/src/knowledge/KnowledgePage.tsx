import { useEffect, useRef, useState, type FormEvent } from "react";
import { api } from "../api";
import { useI18n } from "../i18n";
import { Card, useBreadcrumb } from "../layout";
import { Notice } from "../ui";
import { failureText } from "../lib/failureText";
import { ClassicExcerptModal } from "./ClassicExcerptModal";
import {
  examples,
  HUB_TABS,
  hubQuery,
  KIND_OF,
  searchHub,
  takesMeridian,
  type HubResults,
  type HubTab,
} from "./hub";
import { HubResultList } from "./HubResultList";
import { KnowledgeDetailModal } from "./KnowledgeDetailModal";
import type { ClassicExcerpt, KnowledgeKind } from "./types";

const EMPTY: Record<HubTab, HubResults> = {
  acupoints: { tab: "acupoints", list: [] },
  herbs: { tab: "herbs", list: [] },
  formulas: { tab: "formulas", list: [] },
  classics: { tab: "classics", list: [] },
};

/** The reference library's hub: one search box over acupoints, herbs, formulas and classical texts. */
export function KnowledgePage() {
  const { t, locale } = useI18n();
  useBreadcrumb([{ label: t("knowledge.title") }]);

  const [tab, setTab] = useState<HubTab>("acupoints");
  const [text, setText] = useState("");
  const [meridian, setMeridian] = useState("");
  const [meridians, setMeridians] = useState<string[]>([]);
  const [searched, setSearched] = useState(false);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState("");
  const [results, setResults] = useState(EMPTY);
  const [detail, setDetail] = useState<{ kind: KnowledgeKind; name: string } | null>(null);
  const [passage, setPassage] = useState<ClassicExcerpt | null>(null);
  const live = useRef(true);
  const box = useRef<HTMLInputElement>(null);

  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  // The meridian choice loads on the first visit to a tab that takes it; a failed or empty reply
  // leaves it hidden until the next such visit.
  const wantsMeridians = takesMeridian(tab) && meridians.length === 0;
  useEffect(() => {
    if (!wantsMeridians) return;
    api.getMeridians().then(
      (reply) => {
        if (live.current && Array.isArray(reply))
          setMeridians(reply.filter((m): m is string => typeof m === "string"));
      },
      () => {},
    );
  }, [tab, wantsMeridians]);

  useEffect(() => box.current?.focus(), []);

  const chooseTab = (next: HubTab) => {
    setTab(next);
    setSearched(false);
    setText("");
    setMeridian("");
    setResults(EMPTY);
    setError("");
  };

  const search = (given?: string, givenMeridian?: string) => {
    const query = hubQuery(tab, given ?? text, givenMeridian ?? meridian);
    if (!query) return;
    const from = tab;
    setError("");
    setLoading(true);
    setSearched(true);
    searchHub(from, query)
      .then(
        (found) => {
          if (live.current) setResults((all) => ({ ...all, [from]: found }));
        },
        (err: unknown) => {
          console.error("Knowledge search failed:", err);
          if (live.current) setError(failureText(err, String(err)));
        },
      )
      .finally(() => {
        if (live.current) setLoading(false);
      });
  };

  const submit = (e: FormEvent) => {
    e.preventDefault();
    search();
  };

  const tryExample = (example: string) => {
    setText(example);
    setMeridian("");
    search(example, "");
  };

  const showMeridians = takesMeridian(tab) && meridians.length > 0;

  return (
    <div
      className="mx-auto p-6 flex flex-col gap-4"
      style={{ maxWidth: "72rem" }}
      data-testid="knowledge-page"
    >
      <div className="flex gap-2 flex-wrap" role="tablist">
        {HUB_TABS.map((h) => {
          const active = h.tab === tab;
          return (
            <button
              key={h.tab}
              type="button"
              role="tab"
              aria-selected={active}
              className="flex items-center gap-2 rounded-lg px-3 py-1.5 text-sm"
              style={{
                background: active ? "var(--bg-card)" : "transparent",
                border: `1px solid ${active ? "var(--gold-subtle)" : "var(--border-hairline)"}`,
                color: active ? "var(--text-primary)" : "var(--text-secondary)",
                fontWeight: active ? 600 : 500,
              }}
              onClick={() => chooseTab(h.tab)}
              data-testid={`knowledge-tab-${h.tab}`}
            >
              <img
                src={h.icon}
                alt=""
                width={20}
                height={20}
                style={{ width: 20, height: 20, opacity: active ? 1 : 0.6 }}
              />
              {t(h.label)}
            </button>
          );
        })}
      </div>
      <form className="flex gap-2" onSubmit={submit} role="search">
        <input
          ref={box}
          className="lgv-input flex-1"
          placeholder={t("knowledge.search")}
          aria-label={t("knowledge.search")}
          value={text}
          onChange={(e) => setText(e.target.value)}
          name="knowledge-search"
        />
        {showMeridians && (
          <select
            className="lgv-input"
            style={{ maxWidth: 180 }}
            value={meridian}
            onChange={(e) => setMeridian(e.target.value)}
            aria-label={t("knowledge.allMeridians")}
            name="knowledge-meridian"
          >
            <option value="">{t("knowledge.allMeridians")}</option>
            {meridians.map((m) => (
              <option key={m} value={m}>
                {m}
              </option>
            ))}
          </select>
        )}
        <button type="submit" className="lgv-btn lgv-btn-primary">
          {t("knowledge.search")}
        </button>
      </form>
      {error && (
        <Notice tone="danger" className="rounded-lg lgv-text">
          {error}
        </Notice>
      )}
      {!searched ? (
        <Card>
          <div className="flex flex-col gap-2">
            <span className="text-sm text-(--text-secondary)">{t("knowledge.examplePrefix")}</span>
            <div className="flex flex-wrap gap-2">
              {examples(tab, locale).map((ex) => (
                <button
                  key={ex}
                  type="button"
                  className="lgv-chip cursor-pointer hover:bg-(--gold-subtle) hover:text-(--text-primary)"
                  onClick={() => tryExample(ex)}
                >
                  {ex}
                </button>
              ))}
            </div>
          </div>
        </Card>
      ) : loading ? (
        <p className="text-(--text-secondary)">{t("common.loading")}</p>
      ) : error && results[tab].list.length === 0 ? null : (
        <HubResultList
          results={results[tab]}
          onOpen={(e) => tab !== "classics" && setDetail({ kind: KIND_OF[tab], name: String(e.name_cn) })}
          onOpenPassage={setPassage}
        />
      )}
      {detail && (
        <KnowledgeDetailModal kind={detail.kind} name={detail.name} onClose={() => setDetail(null)} />
      )}
      {passage && <ClassicExcerptModal item={passage} onClose={() => setPassage(null)} />}
    </div>
  );
}
