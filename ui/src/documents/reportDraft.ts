// The ReportDraft stored in a visit's report_draft: the reports page and the letters page each set their
// own keys in it and keep every other key, so neither loses what the other saved.
import type { Visit } from "../host";
import { readObject } from "./visitData";

export type ReportDraft = Record<string, unknown>;

/** The visit's draft as loaded; a missing or unreadable text is an empty object. */
export function loadedDraft(visit: Visit): ReportDraft {
  return readObject(visit.report_draft) ?? {};
}

/** The JSON text of the draft with `changes` set and every other key kept. */
export function mergedDraft(loaded: ReportDraft, changes: ReportDraft): string {
  return JSON.stringify({ ...loaded, ...changes });
}
