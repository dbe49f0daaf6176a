import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter } from "react-router";
import { describe, expect, it } from "vitest";
import { I18nProvider } from "../i18n";
import { fakeService, type FakeReply } from "../test/fakes";
import { AcupointsPage } from "./AcupointsPage";
import { ClassicsPage } from "./ClassicsPage";
import { FormulaCompare } from "./FormulaCompare";
import { FormulasPage } from "./FormulasPage";
import { HerbsPage } from "./HerbsPage";

function show(page: ReactNode, locale = "en") {
  localStorage.setItem("lgv_locale", locale);
  return render(
    <I18nProvider>
      <MemoryRouter>{page}</MemoryRouter>
    </I18nProvider>,
  );
}

const paths = (service: ReturnType<typeof fakeService>) =>
  service.requests.map((r) => `${r.method} ${r.path}`);

describe("HerbsPage", () => {
  it("lists every herb at first display, sends spaces as typed and unfolds one card at a time", async () => {
    const list = Array.from({ length: 40 }, (_, i) => ({
      id: i,
      name_cn: `草${i}`,
      dosage_range: `${i}g`,
      contraindications: i === 0 ? "孕妇慎用" : "",
    }));
    const service = fakeService({ "GET /herbs/": { status: 200, body: list } });
    show(<HerbsPage />);
    const cards = await screen.findAllByTestId("herb-card");
    expect(cards).toHaveLength(40);
    expect(service.fetcher.mock.calls.map(([url]) => String(url).replace(/^.*\/api/, ""))).toEqual([
      "/herbs/?",
    ]);
    fireEvent.click(cards[0]!);
    expect(cards[0]!.textContent).toContain("Dosage：0g");
    expect(cards[0]!.textContent).toContain("Contraindications：孕妇慎用");
    fireEvent.keyDown(cards[1]!, { key: "Enter" });
    expect(cards[0]!.textContent).not.toContain("Dosage：");
    expect(cards[1]!.getAttribute("aria-expanded")).toBe("true");
    // Found by name: a role query walks the accessibility tree of every card, costly under load.
    const box = document.querySelector<HTMLInputElement>('input[name="herb-search"]')!;
    fireEvent.change(box, { target: { value: "  " } });
    fireEvent.submit(box.form!);
    await waitFor(() => expect(paths(service)[1]).toBe("GET /herbs/?q=++"));
    expect((await screen.findAllByTestId("herb-card"))[1]!.getAttribute("aria-expanded")).toBe("true");
  });

  it("says a failed search failed instead of showing an empty list", async () => {
    fakeService({ "GET /herbs/": { status: 503, body: { detail: "Library offline" } } });
    show(<HerbsPage />, "zh");
    expect((await screen.findByRole("alert")).textContent).toBe("Library offline");
    expect(screen.queryByText("暂无结果")).toBeNull();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("本草 / 本草");
  });

  it("shows text from the service as text", async () => {
    fakeService({
      "GET /herbs/": {
        status: 200,
        body: [{ id: 1, name_cn: "<img src=x onerror=alert(1)>", functions: "<b>补气</b>" }],
      },
    });
    const { container } = show(<HerbsPage />);
    await screen.findByText("<b>补气</b>");
    expect(container.querySelector("img, b:not(:first-child)")).toBeNull();
  });
});

describe("FormulasPage", () => {
  const formulas = [
    {
      id: 1,
      name_cn: "四君子汤",
      composition: [
        { herb: "人参", herb_en: "Ren Shen", dosage: "9g" },
        { herb: "白术", dosage: "" },
        "茯苓 9g",
      ],
      actions: ["益气", "健脾"],
      dosage_form: "汤剂",
      dosage_form_en: "Decoction",
      preparation: "水煎服",
      source_book: "《太平惠民和剂局方》",
      source_book_en: "Imperial Grace Formulary",
    },
    { id: 2, name_cn: "怪方", composition: { 人参: "9g" } },
  ];

  it("shows composition tags and a composition that is no list as its JSON text", async () => {
    fakeService({ "GET /formulas/": { status: 200, body: formulas } });
    show(<FormulasPage />);
    const cards = await screen.findAllByTestId("formula-card");
    expect(cards[0]!.textContent).toContain("Ren Shen 9g白术茯苓 9gActions：益气、健脾");
    expect(cards[1]!.textContent).toContain('{"人参":"9g"}');
    fireEvent.click(cards[0]!);
    expect(cards[0]!.textContent).toContain(
      "Preparation：水煎服Dosage form：DecoctionImperial Grace Formulary",
    );
    expect(cards[0]!.textContent).toMatch(/Imperial Grace Formulary$/);
  });

  it("compares two trimmed names and keeps the comparison while a name is edited", async () => {
    const reply = {
      key_differentiator: "气虚 vs 血虚",
      indications_a: ["乏力"],
      indications_b: ["面色萎黄"],
      when_to_use_a: "气虚",
      when_to_use_b: "血虚",
      ingredient_overlap: [],
      similarities: ["补益"],
      differences: ["气血"],
    };
    const service = fakeService({
      "GET /formulas/": { status: 200, body: formulas },
      "POST /formulas/compare": { status: 200, body: reply },
    });
    show(<FormulasPage />);
    fireEvent.click(screen.getByRole("button", { name: "Compare" }));
    const go = screen.getByTestId("compare-button") as HTMLButtonElement;
    fireEvent.change(screen.getByLabelText("Formula A"), { target: { value: " 四君子汤 " } });
    expect(go.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Formula B"), { target: { value: "四物汤  " } });
    fireEvent.click(go);
    await screen.findByTestId("compare-result");
    expect(service.requests.at(-1)?.body).toEqual({ formula_a: "四君子汤", formula_b: "四物汤" });
    expect(screen.queryByTestId("shared-herbs")).toBeNull();
    fireEvent.change(screen.getByLabelText("Formula A"), { target: { value: "八珍汤" } });
    expect(screen.getAllByTestId("compare-heading")[0]!.textContent).toBe("八珍汤");
    expect(screen.getByText("气虚 vs 血虚")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Browse" }));
    fireEvent.click(screen.getByRole("button", { name: "Compare" }));
    expect(screen.getByText("气虚 vs 血虚")).toBeTruthy();
  });

  it.each([
    [
      "en",
      [
        "A targets spleen qi",
        "Fatigue",
        "Sallow face",
        "Qi deficiency",
        "Blood deficiency",
        "Ren Shen",
        "Both tonify",
        "Qi or blood",
      ],
    ],
    ["zh", ["甲主脾气", "乏力", "面色萎黄", "气虚", "血虚", "人参", "皆补益", "气或血"]],
  ])("reads every field of the comparison in its twin for %s", (locale, texts) => {
    const zh = [
      "甲主脾气",
      ["乏力"],
      ["面色萎黄"],
      "气虚",
      "血虚",
      ["人参"],
      ["皆补益"],
      ["气或血"],
    ] as const;
    const en = [
      "A targets spleen qi",
      ["Fatigue"],
      ["Sallow face"],
      "Qi deficiency",
      "Blood deficiency",
      ["Ren Shen"],
      ["Both tonify"],
      ["Qi or blood"],
    ] as const;
    const keys = [
      "key_differentiator",
      "indications_a",
      "indications_b",
      "when_to_use_a",
      "when_to_use_b",
      "ingredient_overlap",
      "similarities",
      "differences",
    ];
    const reply = Object.fromEntries(
      keys.flatMap((k, i) => [
        [k, zh[i]],
        [`${k}_en`, en[i]],
      ]),
    );
    show(
      <FormulaCompare
        state={{ a: "四君子汤", b: "四物汤", reply, comparing: false, error: "" }}
        onChange={() => {}}
        onCompare={() => {}}
      />,
      locale,
    );
    const shown = screen.getByTestId("compare-result").textContent ?? "";
    for (const text of texts) expect(shown).toContain(text);
    for (const text of (locale === "en" ? zh : en).flat()) expect(shown).not.toContain(text);
  });

  it("shows a failed comparison's message", async () => {
    fakeService({
      "GET /formulas/": { status: 200, body: [] },
      "POST /formulas/compare": { status: 404, body: { detail: "Formula not found: 无名方" } },
    });
    show(<FormulasPage />);
    fireEvent.click(screen.getByRole("button", { name: "Compare" }));
    fireEvent.change(screen.getByLabelText("Formula A"), { target: { value: "无名方" } });
    fireEvent.change(screen.getByLabelText("Formula B"), { target: { value: "四物汤" } });
    fireEvent.click(screen.getByTestId("compare-button"));
    expect((await screen.findByRole("alert")).textContent).toBe("Formula not found: 无名方");
    expect(screen.queryByTestId("compare-result")).toBeNull();
  });
});

describe("AcupointsPage", () => {
  const point = {
    id: "ST36",
    code: "ST36",
    name_cn: "足三里",
    name_en: "Zusanli",
    meridian: "足阳明胃经",
    meridian_en: "",
    actions: ["健脾和胃", "扶正培元"],
    actions_en: ["Strengthen the spleen", "Support the upright qi"],
    combinations: ["中脘", "内关"],
    location_desc: "犊鼻下3寸",
    location_desc_en: "3 cun below ST35",
    needling_depth: "直刺1–2寸",
    needling_depth_en: "Perpendicular, 1–2 cun",
  };

  it.each([
    [
      "en",
      "lang=en",
      "足阳明胃经",
      "Location: 3 cun below ST35",
      "Actions: Strengthen the spleen; Support the upright qi",
      "Combinations: 中脘、内关",
      "Needling depth: Perpendicular, 1–2 cun",
    ],
    [
      "zh",
      "lang=zh",
      "足阳明胃经",
      "定位：犊鼻下3寸",
      "功效：健脾和胃、扶正培元",
      "配穴：中脘、内关",
      "针深：直刺1–2寸",
    ],
  ])(
    "in %s sends %s and reads the fields of that language",
    async (locale, lang, meridian, location, actions, combinations, depth) => {
      const service = fakeService({
        "GET /acupoints/": { status: 200, body: [point] },
        "GET /acupoints/meridians/list": { status: 500, body: {} },
      });
      show(<AcupointsPage />, locale);
      const card = await screen.findByTestId("acupoint-card");
      expect(service.requests.find((r) => r.path.startsWith("/acupoints/?"))?.path).toBe(
        `/acupoints/?${lang}`,
      );
      expect(card.textContent).toContain(meridian);
      expect(card.textContent).toContain(location);
      fireEvent.click(card);
      expect(card.textContent).toContain(actions);
      expect(card.textContent).toContain(combinations);
      expect(card.textContent).toContain(depth);
    },
  );

  it("sends the box, the meridian and the language at submit, and shows a failure", async () => {
    let reply: FakeReply = { status: 200, body: [] };
    const service = fakeService({
      "GET /acupoints/": () => reply,
      "GET /acupoints/meridians/list": { status: 200, body: ["足阳明胃经 Stomach (ST)"] },
    });
    show(<AcupointsPage />);
    await screen.findByText("No results");
    fireEvent.change(await screen.findByRole("combobox"), { target: { value: "足阳明胃经 Stomach (ST)" } });
    fireEvent.change(screen.getByRole("textbox"), { target: { value: "ST3" } });
    reply = { status: 500, body: { detail: "Internal error" } };
    fireEvent.submit(screen.getByRole("search"));
    expect((await screen.findByRole("alert")).textContent).toBe("Internal error");
    expect(screen.queryByText("No results")).toBeNull();
    expect(service.requests.at(-1)?.path).toBe(
      `/acupoints/?${new URLSearchParams({ q: "ST3", meridian: "足阳明胃经 Stomach (ST)", lang: "en" })}`,
    );
  });
});

describe("ClassicsPage", () => {
  it("searches an example, draws the relevance bar and drops the examples for the visit", async () => {
    const hit = {
      source_name: "黄帝内经",
      chapter: "素问",
      text_excerpt: "经".repeat(300),
      relevance_score: 0.873,
      modern_interpretation: "今解",
    };
    let reply: FakeReply = { status: 500, body: {} };
    const service = fakeService({ "GET /classics/search": () => reply });
    show(<ClassicsPage />);
    expect((screen.getByRole("button", { name: "搜索" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByText("温病营血"));
    expect((await screen.findByRole("alert")).textContent).not.toBe("");
    expect(screen.queryByTestId("classic-examples")).toBeNull();
    expect(service.requests[0]?.path).toBe(
      `/classics/search?${new URLSearchParams({ q: "温病营血", limit: "10" })}`,
    );
    reply = { status: 200, body: [hit] };
    fireEvent.change(screen.getByRole("textbox"), { target: { value: " 心悸 " } });
    fireEvent.submit(screen.getByRole("search"));
    const card = await screen.findByTestId("classic-hit");
    expect(service.requests[1]?.path).toBe(
      `/classics/search?${new URLSearchParams({ q: " 心悸 ", limit: "10" })}`,
    );
    expect(screen.getByTestId("relevance-fill").style.width).toBe("87.3%");
    expect(screen.getByTestId("relevance-label").textContent).toBe("87%");
    expect(screen.getByTestId("classic-hit-text").textContent).toBe(`${"经".repeat(200)}...`);
    expect(card.textContent).not.toContain("现代解读");
    fireEvent.click(card);
    expect(card.textContent).toContain("现代解读：今解");
  });

  it("shows the fixed failure text when a failure carries no message", async () => {
    fakeService({ "GET /classics/search": () => Promise.reject(new Error("")) as never });
    show(<ClassicsPage />);
    fireEvent.click(screen.getByText("咳嗽风寒"));
    expect((await screen.findByRole("alert")).textContent).toBe("搜索失败，请稍后重试");
    expect(screen.queryByText("未找到相关结果")).toBeNull();
  });
});
