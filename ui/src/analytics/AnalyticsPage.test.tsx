import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { fakeService } from "../test/fakes";
import { AnalyticsPage } from "./AnalyticsPage";

const base = {
  total_visits: 12,
  this_month_visits: 3,
  total_patients: 5,
  top_formulas: [],
  top_syndromes: [],
  monthly_trend: [],
};

describe("AnalyticsPage", () => {
  it("shows every formula under the Top 5 heading, with the percentage as sent", async () => {
    const top_formulas = Array.from({ length: 7 }, (_, i) => ({
      name: `方${i}`,
      count: 7 - i,
      percentage: i === 0 ? 33.3 : 10,
    }));
    fakeService({ "GET /analytics/summary": { status: 200, body: { ...base, top_formulas } } });
    render(<AnalyticsPage />);
    const card = await screen.findByTestId("top-formulas");
    expect(card.textContent).toContain("常用方剂 Top 5");
    const bars = screen.getAllByTestId("formula-bar");
    expect(bars).toHaveLength(7);
    expect(bars[0]!.textContent).toContain("7次 (33.3%)");
    expect((bars[0]!.lastElementChild!.firstElementChild as HTMLElement).style.width).toBe("100%");
    expect(screen.getByTestId("tile-total-visits").textContent).toBe("12总就诊次数");
  });

  it("shows the tiles and three empty cards for a summary without lists", async () => {
    fakeService({ "GET /analytics/summary": { status: 200, body: base } });
    render(<AnalyticsPage />);
    await screen.findByText("病案洞察");
    expect(screen.getAllByText("暂无数据")).toHaveLength(3);
    expect(screen.getByText("Case Analytics Dashboard")).toBeTruthy();
  });

  it("draws one dot and no line for a single month", async () => {
    fakeService({
      "GET /analytics/summary": {
        status: 200,
        body: { ...base, monthly_trend: [{ month: "2026-05", visits: 2 }] },
      },
    });
    render(<AnalyticsPage />);
    const point = await screen.findByTestId("trend-point");
    expect(point.querySelector("circle")?.getAttribute("cx")).toBe("320");
    expect(screen.queryByTestId("trend-line")).toBeNull();
    // The 600 × 200 drawing is scaled alike both ways: never stretched to the card's shape.
    const chart = screen.getByTestId("trend-chart");
    expect(chart.getAttribute("viewBox")).toBe("0 0 600 200");
    expect(chart.getAttribute("preserveAspectRatio") ?? "xMidYMid meet").not.toMatch(/none/);
    expect(screen.getAllByTestId("trend-axis").map((t) => t.textContent)).toEqual(["2", "2", "1", "1", "0"]);
  });

  it.each([[{ status: 503, body: { detail: "Analytics offline" } }, "Analytics offline"]])(
    "replaces the screen with the failure",
    async (reply, text) => {
      fakeService({ "GET /analytics/summary": reply });
      render(<AnalyticsPage />);
      expect((await screen.findByRole("alert")).textContent).toBe(text);
      expect(screen.queryByText("病案洞察")).toBeNull();
    },
  );
});
