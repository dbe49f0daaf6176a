import { describe, expect, it } from "vitest";
import { readFieldGroup, writeFieldGroup, ADDRESS_KEYS } from "../records";
import {
  buildPatientRecord,
  canSave,
  cardExtension,
  dayCount,
  dayLabel,
  EMPTY_FORM,
  listAge,
  nextSessions,
  visiblePatients,
} from "./rules";

describe("dayLabel", () => {
  it.each([
    [0, "patient.todayApt", undefined],
    [1, "patient.tomorrowApt", undefined],
    [2, "patient.inDays", 2],
    [6, "patient.inDays", 6],
    [7, "patient.inWeeks", 1],
    [13, "patient.inWeeks", 1],
    [14, "patient.inWeeks", 2],
    [60, "patient.inWeeks", 8],
    [-3, "patient.overdue", 3],
  ])("%i days", (days, key, n) => expect(dayLabel(days)).toEqual(n === undefined ? { key } : { key, n }));

  it("counts calendar days, also across a daylight-saving change", () => {
    expect(dayCount("2024-03-09", "2024-03-10")).toBe(1);
    expect(dayCount("2024-10-26", "2024-11-09")).toBe(14);
  });
});

describe("listAge", () => {
  const at = (iso: string) => new Date(iso);
  it.each([
    ["1990-05-01", "2024-06-01T12:00:00Z", 34],
    ["1990-05-01", "2024-04-29T12:00:00Z", 33],
    ["2000-1-5", "2010-01-06T00:00:00Z", 10],
    ["2000/01/05", "2010-01-06T00:00:00Z", 10],
    ["", "2024-06-01T12:00:00Z", null],
    ["sometime in 1990", "2024-06-01T12:00:00Z", null],
    ["1990-02-30", "2024-06-01T12:00:00Z", null],
    ["2030-01-01", "2024-06-01T12:00:00Z", null],
  ])("dob %j on %s", (dob, now, age) => expect(listAge(dob, at(now))).toBe(age));
  it("treats a missing dob as no age", () => expect(listAge(null)).toBeNull());
});

describe("nextSessions", () => {
  const s = (
    patient_id: string,
    scheduled_date: string,
    kind: string,
    completed_at: string | null = null,
  ) => ({
    patient_id,
    scheduled_date,
    kind,
    completed_at,
  });
  it("keeps each patient's earliest open session, the host's first on equal dates", () => {
    const sessions = [
      s("a", "2024-06-01", "herb_refill"),
      s("a", "2024-06-01", "acupuncture"),
      s("b", "2024-06-01", "acupuncture", "2024-06-01T10:00:00+00:00"),
      s("b", "2024-06-05", "acupuncture"),
      s("c", "2024-06-03", "acupuncture", "2024-06-03T10:00:00+00:00"),
    ];
    const next = nextSessions(sessions);
    expect(next.get("a")?.kind).toBe("herb_refill");
    expect(next.get("b")?.scheduled_date).toBe("2024-06-05");
    expect(next.has("c")).toBe(false);
  });
  it("takes an earlier date that comes later in the list", () => {
    const next = nextSessions([s("a", "2024-06-09", "acupuncture"), s("a", "2024-06-02", "herb_refill")]);
    expect(next.get("a")?.scheduled_date).toBe("2024-06-02");
  });
});

describe("visiblePatients", () => {
  const patients = [
    { id: "1", name: "Li Wei" },
    { id: "2", name: "Julia" },
    { id: "3", name: "Ann Lee" },
  ];
  const next = new Map([["3", {}]]);
  it.each([
    ["li", "all", ["2"]],
    ["Li", "all", ["1"]],
    ["Ann ", "all", ["3"]],
    ["Li ", "all", ["1"]],
    ["", "archived", ["1", "2", "3"]],
    ["", "upcoming", ["3"]],
    ["Li", "upcoming", []],
  ] as const)("search %j filter %s", (search, filter, ids) =>
    expect(visiblePatients(patients, search, filter, next).map((p) => p.id)).toEqual(ids),
  );
});

describe("patient documents", () => {
  it("reads absent, empty and broken documents as empty, missing keys as empty strings", () => {
    const empty = { street: "", city: "", state: "", zip: "" };
    expect(readFieldGroup(ADDRESS_KEYS, null)).toEqual(empty);
    expect(readFieldGroup(ADDRESS_KEYS, "")).toEqual(empty);
    expect(readFieldGroup(ADDRESS_KEYS, "{not json")).toEqual(empty);
    expect(readFieldGroup(ADDRESS_KEYS, "[1,2]")).toEqual(empty);
    expect(readFieldGroup(ADDRESS_KEYS, '{"city":"Boston"}')).toEqual({ ...empty, city: "Boston" });
  });
  it("writes all keys in order when one field is filled, nothing when all are empty", () => {
    expect(writeFieldGroup(ADDRESS_KEYS, { street: "", city: "Boston", state: "", zip: "" })).toBe(
      '{"street":"","city":"Boston","state":"","zip":""}',
    );
    expect(writeFieldGroup(ADDRESS_KEYS, { street: "", city: "", state: "", zip: "" })).toBeUndefined();
  });
});

describe("buildPatientRecord", () => {
  it("joins the name, keeps texts as typed and leaves out empty keys", () => {
    const record = buildPatientRecord({
      ...EMPTY_FORM,
      first_name: "Ann",
      last_name: "Lee",
      gender: "female",
      city: "Boston",
      medications: "line one\nline two",
      insurance_id: "ins-1",
    });
    expect(record).toEqual({
      name: "Ann Lee",
      first_name: "Ann",
      last_name: "Lee",
      gender: "female",
      address: '{"street":"","city":"Boston","state":"","zip":""}',
      insurance_id: "ins-1",
      medical_history:
        '{"chronic_conditions":"","surgeries":"","medications":"line one\\nline two","family_history":""}',
    });
    expect(Object.keys(record)).toEqual([
      "name",
      "first_name",
      "last_name",
      "gender",
      "address",
      "insurance_id",
      "medical_history",
    ]);
  });
  it("carries stored card names and writes the emergency contact", () => {
    const record = buildPatientRecord(
      { ...EMPTY_FORM, first_name: " Ann", last_name: "Lee ", ec_name: "Bo" },
      { front: "p1_front.png", back: null },
    );
    expect(record.name).toBe(" Ann Lee ");
    expect(record.emergency_contact).toBe('{"name":"Bo","phone":"","relationship":""}');
    expect(record.insurance_card_front).toBe("p1_front.png");
    expect("insurance_card_back" in record).toBe(false);
  });
  it.each([
    ["晓梅", "王", "王晓梅"],
    ["Hương", "Nguyễn", "Hương Nguyễn"],
    ["晓梅", "Wang", "晓梅 Wang"],
  ])("composes %s and %s as %s", (first_name, last_name, name) => {
    const record = buildPatientRecord({ ...EMPTY_FORM, first_name, last_name });
    expect(record).toMatchObject({ name, first_name, last_name });
  });
  it("needs both names after trimming", () => {
    expect(canSave({ first_name: "Ann", last_name: "" })).toBe(false);
    expect(canSave({ first_name: "Ann", last_name: "   " })).toBe(false);
    expect(canSave({ first_name: "Ann", last_name: "Lee" })).toBe(true);
  });
});

describe("cardExtension", () => {
  it.each([
    ["card.png", "png"],
    ["scan", "jpg"],
    ["scan.", "jpg"],
    ["photo.front.JPEG", "JPEG"],
  ])("%s -> %s", (name, ext) => expect(cardExtension(name)).toBe(ext));
});
