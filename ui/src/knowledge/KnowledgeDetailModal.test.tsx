import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../i18n";
import { fakeService } from "../test/fakes";
import { KnowledgeDetailModal } from "./KnowledgeDetailModal";
import type { KnowledgeKind } from "./types";

function show(kind: KnowledgeKind, name: string, onClose = () => {}) {
  return render(
    <I18nProvider>
      <KnowledgeDetailModal kind={kind} name={name} onClose={onClose} />
    </I18nProvider>,
  );
}

afterEach(() => vi.unstubAllGlobals());

describe("KnowledgeDetailModal", () => {
  it("looks a formula up by the parenthesised name and shows the base formula", async () => {
    const service = fakeService({
      "GET /formulas/": {
        status: 200,
        body: [
          { id: 1, name_cn: "六味地黄丸", name_en: "Liu Wei Di Huang Wan" },
          { id: 2, name_cn: "归脾汤", name_en: "Gui Pi Tang", pinyin: "guī pí tāng", source: "《济生方》" },
        ],
      },
    });
    show("formula", "Gui Pi Tang (归脾汤加减)");
    await waitFor(() => expect(screen.getByTestId("knowledge-detail-title").textContent).toBe("Gui Pi Tang"));
    expect(service.requests[0]?.path).toBe("/formulas/?q=%E5%BD%92%E8%84%BE%E6%B1%A4%E5%8A%A0%E5%87%8F");
    expect(screen.getByText("《济生方》")).toBeTruthy();
    fireEvent.click(screen.getByText("Clinical"));
    expect(screen.getByRole("tab", { selected: true }).textContent).toBe("Clinical");
  });

  it("names the looked-up part when nothing is found and keeps the whole name as heading", async () => {
    fakeService({ "GET /herbs/": { status: 200, body: [] } });
    show("herb", "Huang Qi (黄芪)");
    expect((await screen.findByTestId("knowledge-detail-message")).textContent).toBe(
      'No details found for "黄芪"',
    );
    expect(screen.getByTestId("knowledge-detail-title").textContent).toBe("Huang Qi (黄芪)");
  });

  it("shows the failure's message", async () => {
    fakeService({ "GET /acupoints/": { status: 503, body: { detail: "Library offline" } } });
    show("acupoint", "足三里");
    expect((await screen.findByTestId("knowledge-detail-message")).textContent).toBe("Library offline");
  });

  it("drops a reply that arrives after the name changed", async () => {
    const answers: Record<string, (v: unknown) => void> = {};
    vi.stubGlobal(
      "fetch",
      vi.fn((input: RequestInfo | URL) => {
        const q = new URL(String(input)).searchParams.get("q") ?? "";
        return new Promise((resolve) => {
          answers[q] = (body) => resolve(new Response(JSON.stringify(body), { status: 200 }));
        });
      }),
    );
    const view = show("herb", "黄芪");
    view.rerender(
      <I18nProvider>
        <KnowledgeDetailModal kind="herb" name="当归" onClose={() => {}} />
      </I18nProvider>,
    );
    await waitFor(() => expect(Object.keys(answers)).toEqual(["黄芪", "当归"]));
    answers["当归"]!([{ id: 2, name_cn: "当归" }]);
    await waitFor(() => expect(screen.getByTestId("knowledge-detail-title").textContent).toBe("当归"));
    answers["黄芪"]!([{ id: 1, name_cn: "黄芪" }]);
    await new Promise((r) => setTimeout(r, 20));
    expect(screen.getByTestId("knowledge-detail-title").textContent).toBe("当归");
  });

  it("closes on the layer and the ✕, not on a click inside the card", async () => {
    fakeService({ "GET /herbs/": { status: 200, body: [{ id: 1, name_cn: "黄芪" }] } });
    const onClose = vi.fn();
    show("herb", "黄芪", onClose);
    await screen.findByText("黄芪");
    fireEvent.click(screen.getByTestId("knowledge-detail-title"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId("knowledge-detail"));
    fireEvent.click(screen.getByLabelText("Close"));
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
