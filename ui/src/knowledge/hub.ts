// The library hub's tabs, example queries and search rules.
import { api } from "../api";
import type { ClassicExcerpt, KnowledgeEntry, KnowledgeKind } from "./types";

export type HubTab = "acupoints" | "herbs" | "formulas" | "classics";

export const HUB_TABS: { tab: HubTab; icon: string; label: string }[] = [
  { tab: "acupoints", icon: "/icon-search-acupoint.png", label: "knowledge.tabAcupoints" },
  { tab: "herbs", icon: "/icon-search-herb.png", label: "knowledge.tabHerbs" },
  { tab: "formulas", icon: "/icon-search-formula.png", label: "knowledge.tabFormulas" },
  { tab: "classics", icon: "/icon-search-classics.png", label: "knowledge.tabClassics" },
];

const EXAMPLES: Record<HubTab, { en: string[]; zh: string[] }> = {
  herbs: { en: ["Astragalus", "Angelica", "Ginseng", "Lycium"], zh: ["黄芪", "当归", "人参", "枸杞"] },
  formulas: {
    en: ["Minor Bupleurum", "Four Gentlemen", "Bu Zhong Yi Qi", "Liu Wei Di Huang"],
    zh: ["小柴胡汤", "四君子汤", "补中益气汤", "六味地黄丸"],
  },
  acupoints: { en: ["ST36", "LI4", "LR3", "SP6"], zh: ["足三里", "合谷", "太冲", "三阴交"] },
  classics: {
    en: ["insomnia yin deficiency", "wind-cold cough", "liver qi stagnation", "spleen deficiency dampness"],
    zh: ["心悸失眠阴虚", "咳嗽风寒", "肝郁气滞", "脾虚湿盛"],
  },
};

export function examples(tab: HubTab, locale: string): string[] {
  return locale === "en" ? EXAMPLES[tab].en : EXAMPLES[tab].zh;
}

export const KIND_OF: Record<Exclude<HubTab, "classics">, KnowledgeKind> = {
  herbs: "herb",
  formulas: "formula",
  acupoints: "acupoint",
};

/** Tabs whose search takes a meridian. */
export function takesMeridian(tab: HubTab): boolean {
  return tab === "herbs" || tab === "acupoints";
}

export const RESULT_LIMIT = 10;

export interface HubQuery {
  text: string;
  meridian: string;
}

/**
 * What a search sends, or null when it does nothing: the text trimmed; classics need a text, the other
 * tabs a text or (herbs and acupoints only) a meridian alone.
 */
export function hubQuery(tab: HubTab, text: string, meridian: string): HubQuery | null {
  const q = text.trim();
  const m = takesMeridian(tab) ? meridian : "";
  if (q === "" && (tab === "classics" || m === "")) return null;
  return { text: q, meridian: m };
}

function records<T>(reply: unknown): T[] {
  return Array.isArray(reply) ? reply.filter((r): r is T => r !== null && typeof r === "object") : [];
}

export type HubResults =
  { tab: Exclude<HubTab, "classics">; list: KnowledgeEntry[] } | { tab: "classics"; list: ClassicExcerpt[] };

/** Runs one hub search: the first 10 records for herbs, formulas and points; classics whole (asked for 10). */
export async function searchHub(tab: HubTab, query: HubQuery): Promise<HubResults> {
  if (tab === "classics")
    return { tab, list: records<ClassicExcerpt>(await api.searchClassics(query.text, RESULT_LIMIT)) };
  const reply =
    tab === "herbs"
      ? await api.searchHerbs({ q: query.text, meridian: query.meridian })
      : tab === "formulas"
        ? await api.searchFormulas({ q: query.text })
        : await api.searchAcupoints({ q: query.text, meridian: query.meridian });
  return { tab, list: records<KnowledgeEntry>(reply).slice(0, RESULT_LIMIT) };
}
