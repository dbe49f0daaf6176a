import { useState, type FormEvent } from "react";
import { api } from "../api";
import { useI18n } from "../i18n";
import { useBreadcrumb } from "../layout";
import { ResultsList } from "../ui";
import { displayNames } from "./lookup";
import { CautionLine, FieldLine, MeridianPill, RecordCard, SourceLine } from "./RecordCard";
import { PageHeading, SearchForm } from "./SearchForm";
import type { HerbEntry } from "./types";
import { useListSearch } from "./useListSearch";
import { pickText } from "../lib/twins";
import { asText } from "./values";

const UNFOLDED: [string, string][] = [
  ["dosage_range", "herb.dosage"],
  ["compatibility", "herb.compatibility"],
  ["processing", "herb.processing"],
  ["symptom_correspondence", "herb.symptomCorrespondence"],
  ["source_region", "herb.sourceRegion"],
  ["authentication", "herb.authentication"],
];

function HerbCard({ herb, open, onToggle }: { herb: HerbEntry; open: boolean; onToggle: () => void }) {
  const { t, locale } = useI18n();
  const names = displayNames(locale, { name_cn: asText(herb.name_cn), name_en: asText(herb.name_en) });
  const label = (key: string) => `${t(key)}：`;
  return (
    <RecordCard
      open={open}
      onToggle={onToggle}
      testId="herb-card"
      head={
        <div className="flex items-start justify-between gap-2">
          <div>
            <h3 className="text-base m-0">{names.main}</h3>
            <div className="text-xs flex gap-2 text-(--text-secondary)">
              {asText(herb.pinyin) && <span>{asText(herb.pinyin)}</span>}
              {names.second && <span>{names.second}</span>}
            </div>
          </div>
          <MeridianPill text={pickText(herb, "meridians", locale)} />
        </div>
      }
      folded={
        <>
          <FieldLine label={label("herb.properties")} value={pickText(herb, "properties", locale)} />
          <FieldLine label={label("herb.functions")} value={pickText(herb, "functions", locale)} />
        </>
      }
      unfolded={
        <>
          {UNFOLDED.map(([field, key]) => (
            <FieldLine key={field} label={label(key)} value={pickText(herb, field, locale)} />
          ))}
          <CautionLine
            label={label("herb.contraindications")}
            value={pickText(herb, "contraindications", locale)}
          />
          <SourceLine source={pickText(herb, "source_book", locale)} />
        </>
      }
    />
  );
}

/** Every herb of the library, narrowed by a search text; a click unfolds a herb's whole record. */
export function HerbsPage() {
  const { t } = useI18n();
  useBreadcrumb([{ label: t("nav.knowledge") }, { label: t("herb.pageTitle") }]);
  const [text, setText] = useState("");
  const [open, setOpen] = useState<string | null>(null);
  const { list, loading, failure, search } = useListSearch<HerbEntry, string>(
    (q) => api.searchHerbs({ q }),
    "",
  );

  const submit = (e: FormEvent) => {
    e.preventDefault();
    search(text);
  };

  return (
    <div className="mx-auto p-6 flex flex-col gap-4" style={{ maxWidth: "64rem" }} data-testid="herbs-page">
      <PageHeading title={t("screen.herbHeading", { title: t("herb.pageTitle") })} />
      <SearchForm
        value={text}
        onChange={setText}
        onSubmit={submit}
        placeholder={t("herb.searchPlaceholder")}
        button={t("herb.search")}
        name="herb-search"
      />
      <ResultsList
        list={list}
        loading={loading}
        failure={failure}
        failureFallback={t("detail.loadError")}
        loadingText={t("herb.loading")}
        emptyText={t("herb.noResults")}
        idOf={(h) => String(h.id)}
        open={open}
        onOpen={setOpen}
      >
        {(h, unfolded, onToggle) => (
          <HerbCard key={String(h.id)} herb={h} open={unfolded} onToggle={onToggle} />
        )}
      </ResultsList>
    </div>
  );
}
