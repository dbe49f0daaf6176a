import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../i18n";
import { fakeService, type FakeReply } from "../test/fakes";
import { KnowledgePage } from "./KnowledgePage";

const MERIDIANS = ["手太阴肺经 Lung (LU)", "足阳明胃经 Stomach (ST)"];

function show(routes: Record<string, FakeReply | (() => FakeReply)>) {
  const service = fakeService({
    "GET /acupoints/meridians/list": { status: 200, body: MERIDIANS },
    ...routes,
  });
  render(
    <I18nProvider>
      <MemoryRouter>
        <KnowledgePage />
      </MemoryRouter>
    </I18nProvider>,
  );
  const searches = () =>
    service.requests.filter((r) => !r.path.startsWith("/acupoints/meridians")).map((r) => r.path);
  return { service, searches };
}

const herbs = (n: number) =>
  Array.from({ length: n }, (_, i) => ({ id: i + 1, name_cn: `草${i + 1}`, name_en: `Herb ${i + 1}` }));

describe("KnowledgePage", () => {
  it("sends the trimmed text, shows the first 10 herbs and opens a herb's detail by its Chinese name", async () => {
    const { searches } = show({ "GET /herbs/": { status: 200, body: herbs(25) } });
    fireEvent.click(screen.getByTestId("knowledge-tab-herbs"));
    fireEvent.change(screen.getByRole("textbox", { name: "Search" }), { target: { value: "  黄芪 " } });
    fireEvent.submit(screen.getByRole("search"));
    expect(await screen.findAllByTestId("knowledge-result")).toHaveLength(10);
    expect(searches()).toEqual(["/herbs/?q=%E9%BB%84%E8%8A%AA"]);
    fireEvent.click(screen.getByText("Herb 3"));
    await waitFor(() => expect(searches().at(-1)).toBe("/herbs/?q=%E8%8D%893"));
    expect(screen.getByTestId("knowledge-detail")).toBeTruthy();
  });

  it("searches a meridian alone on herbs, and an example resets the meridian and sends q alone", async () => {
    const { searches } = show({ "GET /herbs/": { status: 200, body: [] } });
    fireEvent.click(screen.getByTestId("knowledge-tab-herbs"));
    const choice = await screen.findByRole("combobox", { name: "All meridians" });
    fireEvent.change(choice, { target: { value: MERIDIANS[1] } });
    fireEvent.submit(screen.getByRole("search"));
    await screen.findByTestId("knowledge-no-results");
    expect(searches()).toEqual([`/herbs/?${new URLSearchParams({ meridian: MERIDIANS[1]! })}`]);
    fireEvent.click(screen.getByTestId("knowledge-tab-acupoints"));
    fireEvent.click(screen.getByTestId("knowledge-tab-herbs"));
    fireEvent.change(screen.getByRole("combobox", { name: "All meridians" }), {
      target: { value: MERIDIANS[0] },
    });
    fireEvent.click(screen.getByText("Astragalus"));
    await waitFor(() => expect(searches()).toHaveLength(2));
    expect(searches()[1]).toBe("/herbs/?q=Astragalus");
    expect((screen.getByRole("combobox", { name: "All meridians" }) as HTMLSelectElement).value).toBe("");
    expect((screen.getByRole("textbox", { name: "Search" }) as HTMLInputElement).value).toBe("Astragalus");
  });

  it("sends nothing for an empty box on formulas and classics", () => {
    const { searches } = show({});
    for (const tab of ["formulas", "classics"]) {
      fireEvent.click(screen.getByTestId(`knowledge-tab-${tab}`));
      fireEvent.change(screen.getByRole("textbox", { name: "Search" }), { target: { value: "   " } });
      fireEvent.submit(screen.getByRole("search"));
    }
    expect(searches()).toEqual([]);
    expect(screen.getByText("Try:")).toBeTruthy();
  });

  it("asks for the meridians again after a failure, at the next switch to a tab that takes them", async () => {
    let answer: FakeReply = { status: 503, body: { detail: "down" } };
    const { service } = show({ "GET /acupoints/meridians/list": () => answer });
    const asked = () => service.requests.filter((r) => r.path.startsWith("/acupoints/meridians")).length;
    await waitFor(() => expect(asked()).toBeGreaterThanOrEqual(1));
    const before = asked();
    expect(screen.queryByRole("combobox")).toBeNull();
    answer = { status: 200, body: MERIDIANS };
    fireEvent.click(screen.getByTestId("knowledge-tab-formulas"));
    expect(asked()).toBe(before);
    fireEvent.click(screen.getByTestId("knowledge-tab-herbs"));
    expect(await screen.findByRole("combobox", { name: "All meridians" })).toBeTruthy();
    expect(asked()).toBe(before + 1);
  });

  it("shows a failed search's message, and classics whole with the passage as text", async () => {
    const long = `${"经".repeat(120)}\n  <b>${"文".repeat(130)}</b>`;
    const classics = Array.from({ length: 12 }, (_, i) => ({
      source_name: "伤寒论",
      chapter: i === 0 ? "辨太阳病" : "",
      text_excerpt: long,
      relevance_score: 0.5,
    }));
    let reply: FakeReply = { status: 502, body: { detail: "Library unreachable" } };
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    show({ "GET /classics/search": () => reply });
    fireEvent.click(screen.getByTestId("knowledge-tab-classics"));
    fireEvent.click(screen.getByText("wind-cold cough"));
    expect((await screen.findByRole("alert")).textContent).toBe("Library unreachable");
    expect(errors).toHaveBeenCalledWith("Knowledge search failed:", expect.anything());
    // The failure alone: not above a card saying nothing was found.
    expect(screen.queryByText("No results")).toBeNull();
    reply = { status: 200, body: classics };
    fireEvent.submit(screen.getByRole("search"));
    const results = await screen.findAllByTestId("knowledge-result");
    expect(results).toHaveLength(12);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(results[0]!.querySelector("b")).toBeNull();
    expect(results[0]!.textContent).toContain(`"${"经".repeat(120)} <b>${"文".repeat(76)}..."`);
    fireEvent.click(results[0]!);
    expect(screen.getByTestId("classic-excerpt-text").textContent).toBe(
      `${"经".repeat(120)} <b>${"文".repeat(130)}</b>`,
    );
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByTestId("classic-excerpt")).toBeNull();
    // A later failure keeps the passages found before it.
    reply = { status: 502, body: { detail: "Library unreachable" } };
    fireEvent.submit(screen.getByRole("search"));
    expect((await screen.findByRole("alert")).textContent).toBe("Library unreachable");
    expect(screen.getAllByTestId("knowledge-result")).toHaveLength(12);
    expect(screen.queryByText("No results")).toBeNull();
  });
});
