import { describe, expect, it } from "vitest";
import { addDays, localDateKey } from "../lib/dates";
import { fakeHost } from "../test/fakes";
import type { Patient } from "../host";
import { createPatientDirectory } from "./patientDirectory";

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("patient directory", () => {
  it("serves requests of one turn with one load that covers every reader's days", async () => {
    const host = fakeHost({ list_patients: [{ id: "a", name: "Ann" }], list_sessions_in_range: [] });
    const store = createPatientDirectory();
    const leave = store.join(60);
    const rounds = [store.request(30), store.request(30)];
    await tick();
    expect(rounds).toEqual([1, 1]);
    const today = localDateKey();
    expect(host.calls.map((c) => [c.cmd, c.args])).toEqual([
      ["list_patients", {}],
      ["list_sessions_in_range", { start: today, end: addDays(today, 60) }],
    ]);
    expect(store.get()).toMatchObject({ patientsRound: 1, sessionsRound: 1, horizon: 60, today });
    leave();
  });

  it("drops an answer older than one already shown, and keeps the last list when a load fails", async () => {
    const answers: ((value: unknown) => void)[] = [];
    fakeHost({
      list_patients: () => new Promise((resolve) => answers.push(resolve)),
      list_sessions_in_range: () => Promise.reject("database is locked"),
    });
    const store = createPatientDirectory();
    store.request(30);
    await tick();
    store.request(30);
    await tick();
    answers[1]!([{ id: "new", name: "New" }]);
    await tick();
    answers[0]!([{ id: "old", name: "Old" }]);
    await tick();
    expect(store.get().patients.map((p) => p.id)).toEqual(["new"]);
    expect(store.get().sessionsFailure).toEqual({ error: "database is locked" });
    expect(store.get().sessions).toEqual([]);
  });

  it("after an edit puts the changed patient in place and reloads sessions only, never the whole list", async () => {
    const host = fakeHost({
      list_patients: [
        { id: "b", name: "Bo" },
        { id: "a", name: "Ann" },
      ],
      list_sessions_in_range: [],
    });
    const store = createPatientDirectory();
    store.request(0);
    await tick();
    store.putPatient({ id: "a", name: "Ann Lee" } as Patient);
    store.putPatient({ id: "c", name: "Cy" } as Patient);
    expect(store.get().patients.map((p) => [p.id, p.name])).toEqual([
      ["c", "Cy"],
      ["b", "Bo"],
      ["a", "Ann Lee"],
    ]);
    const round = store.request(0, true);
    await tick();
    expect(host.calls.map((c) => c.cmd)).toEqual([
      "list_patients",
      "list_sessions_in_range",
      "list_sessions_in_range",
    ]);
    expect(store.get()).toMatchObject({ sessionsRound: round, patientsRound: 1 });
    // A full request in the same turn as a sessions-only one still loads the patients.
    store.request(0, true);
    store.request(0);
    await tick();
    expect(host.calls.filter((c) => c.cmd === "list_patients")).toHaveLength(2);
  });
});
