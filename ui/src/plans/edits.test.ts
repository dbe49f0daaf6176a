import { describe, expect, it } from "vitest";
import {
  addHerb,
  addPoint,
  removeHerb,
  removePoint,
  retentionFromInput,
  setFormulaField,
  setHerbField,
  setPointField,
  setProtocolNotes,
} from "./edits";
import type { PlanAcupoints, PlanFormula } from "./types";

describe("acupoint edits", () => {
  const doc: PlanAcupoints = {
    points: [
      {
        name: "足三里",
        code: "ST36",
        laterality: "bilateral",
        technique: "needle",
        retention_min: 20,
        extra: 1,
      },
      { name: "合谷", laterality: "left", technique: "moxa" },
    ],
    protocol_notes: "补法",
    version: 2,
  };
  it("changes one field of one point and keeps unknown keys", () => {
    const next = setPointField(doc, 0, "laterality", "right");
    expect(next.points[0]).toEqual({ ...doc.points[0], laterality: "right" });
    expect(next.points[1]).toBe(doc.points[1]);
    expect(next.version).toBe(2);
    expect(doc.points[0]?.laterality).toBe("bilateral");
  });
  it("removes the retention key when the field is cleared and stores 0 as 0", () => {
    expect("retention_min" in setPointField(doc, 0, "retention_min", retentionFromInput("")).points[0]!).toBe(
      false,
    );
    expect(setPointField(doc, 0, "retention_min", retentionFromInput("0")).points[0]?.retention_min).toBe(0);
  });
  it("adds a new point with its defaults, starting a prescription when there is none", () => {
    expect(addPoint(null)).toEqual({
      points: [{ name: "", laterality: "bilateral", technique: "needle", retention_min: 20 }],
    });
    expect(addPoint(doc).points).toHaveLength(3);
    expect(setProtocolNotes(undefined, "x")).toEqual({ points: [], protocol_notes: "x" });
  });
  it("removing the last point leaves an empty list and keeps the protocol notes", () => {
    const one: PlanAcupoints = {
      points: [{ name: "a", laterality: "left", technique: "needle" }],
      protocol_notes: "keep",
    };
    expect(removePoint(one, 0)).toEqual({ points: [], protocol_notes: "keep" });
    expect(removePoint(doc, 0).points.map((p) => p.name)).toEqual(["合谷"]);
  });
});

describe("formula edits", () => {
  const doc: PlanFormula = {
    name: "归脾汤",
    rationale: "r",
    herbs: [{ herb: "黄芪", dose: "15g", note: "x" }],
  };
  it("edits herbs by position and keeps other keys", () => {
    expect(setHerbField(doc, 0, "role", "君").herbs[0]).toEqual({
      herb: "黄芪",
      dose: "15g",
      note: "x",
      role: "君",
    });
    expect(addHerb(doc).herbs[1]).toEqual({ herb: "", dose: "" });
    expect(removeHerb(doc, 0)).toEqual({ name: "归脾汤", rationale: "r", herbs: [] });
  });
  it("starts a formula from an empty herb list", () => {
    expect(setFormulaField(null, "name", "四君子汤")).toEqual({ herbs: [], name: "四君子汤" });
    expect(addHerb(undefined)).toEqual({ herbs: [{ herb: "", dose: "" }] });
  });
});
