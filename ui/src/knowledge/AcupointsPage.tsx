import { useState, type FormEvent } from "react";
import { api } from "../api";
import { useI18n } from "../i18n";
import { useBreadcrumb } from "../layout";
import { ResultsList } from "../ui";
import { useLoad } from "../lib/useLoad";
import { pickText } from "../lib/twins";
import { pointActions, pointCombinations, type PointField } from "./acupointFields";
import { displayNames } from "./lookup";
import { CautionLine, FieldLine, MeridianPill, RecordCard, SourceLine } from "./RecordCard";
import { PageHeading, SearchForm } from "./SearchForm";
import type { AcupointEntry } from "./types";
import { useListSearch } from "./useListSearch";
import { asText } from "./values";

interface PointQuery {
  q: string;
  meridian: string;
  lang: string;
}

function PointCard({ point, open, onToggle }: { point: AcupointEntry; open: boolean; onToggle: () => void }) {
  const { t, locale } = useI18n();
  const names = displayNames(locale, { name_cn: asText(point.name_cn), name_en: asText(point.name_en) });
  const line = (key: PointField, value: string) => (
    <FieldLine label={t(`acupoints.label.${key}`)} value={value} />
  );
  return (
    <RecordCard
      open={open}
      onToggle={onToggle}
      testId="acupoint-card"
      head={
        <div className="flex items-start justify-between gap-2">
          <div>
            <h3 className="text-base m-0">
              {names.main}{" "}
              {asText(point.code) && (
                <span className="text-xs font-normal text-(--text-secondary)">{asText(point.code)}</span>
              )}
            </h3>
            <div className="text-xs flex gap-2 text-(--text-secondary)">
              {asText(point.pinyin) && <span>{asText(point.pinyin)}</span>}
              {names.second && <span>{names.second}</span>}
            </div>
          </div>
          <div className="flex items-center gap-2 shrink-0">
            <MeridianPill text={pickText(point, "meridian", locale)} />
            {pickText(point, "category", locale) && (
              <span className="text-xs text-(--text-secondary)">{pickText(point, "category", locale)}</span>
            )}
          </div>
        </div>
      }
      folded={
        <>
          {line("location", pickText(point, "location_desc", locale))}
          {line("indications", pickText(point, "indications", locale))}
        </>
      }
      unfolded={
        <>
          {line("actions", pointActions(point, locale))}
          {line("depth", pickText(point, "needling_depth", locale))}
          {line("technique", pickText(point, "needling_method", locale))}
          {line("moxibustion", pickText(point, "moxibustion", locale))}
          {line("combinations", pointCombinations(point, locale))}
          {line("anatomy", pickText(point, "anatomy", locale))}
          <CautionLine
            label={t("acupoints.label.contraindications")}
            value={pickText(point, "contraindications", locale)}
          />
          <SourceLine source={pickText(point, "source_book", locale)} />
        </>
      }
    />
  );
}

/** Acupoints by name, pinyin or code and by meridian, in the chosen language. */
export function AcupointsPage() {
  const { t, locale } = useI18n();
  useBreadcrumb([{ label: t("acupoints.crumbKnowledge") }, { label: t("acupoints.crumbPage") }]);
  const lang = locale === "en" ? "en" : "zh";
  const [text, setText] = useState("");
  const [meridian, setMeridian] = useState("");
  const [open, setOpen] = useState<string | null>(null);
  const { list, loading, failure, search } = useListSearch<AcupointEntry, PointQuery>(
    (query) => api.searchAcupoints(query),
    { q: "", meridian: "", lang },
  );
  const meridians = useLoad(() => api.getMeridians(), []);
  const choices =
    meridians.status === "ready" && Array.isArray(meridians.data)
      ? meridians.data.filter((m): m is string => typeof m === "string")
      : [];

  const submit = (e: FormEvent) => {
    e.preventDefault();
    search({ q: text, meridian, lang });
  };

  return (
    <div
      className="mx-auto p-6 flex flex-col gap-4"
      style={{ maxWidth: "64rem" }}
      data-testid="acupoints-page"
    >
      <PageHeading title={t("acupoints.heading")} />
      <SearchForm
        value={text}
        onChange={setText}
        onSubmit={submit}
        placeholder={t("acupoints.searchPlaceholder")}
        button={t("acupoints.search")}
        name="acupoint-search"
      >
        <select
          className="lgv-input shrink-0"
          style={{ width: "12rem" }}
          value={meridian}
          onChange={(e) => setMeridian(e.target.value)}
          aria-label={t("acupoints.allMeridians")}
          name="acupoint-meridian"
        >
          <option value="">{t("acupoints.allMeridians")}</option>
          {choices.map((m) => (
            <option key={m} value={m}>
              {m}
            </option>
          ))}
        </select>
      </SearchForm>
      <ResultsList
        list={list}
        loading={loading}
        failure={failure}
        failureFallback={t("acupoints.searchFailed")}
        loadingText={t("acupoints.loading")}
        emptyText={t("acupoints.noResults")}
        idOf={(p) => String(p.id)}
        open={open}
        onOpen={setOpen}
      >
        {(p, unfolded, onToggle) => (
          <PointCard key={String(p.id)} point={p} open={unfolded} onToggle={onToggle} />
        )}
      </ResultsList>
    </div>
  );
}
