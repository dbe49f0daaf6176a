import { useMemo, useRef, useState } from "react";
import { useNavigate } from "react-router";
import type { Patient, ScheduledSession } from "../host";
import { useI18n } from "../i18n";
import { Card, useBreadcrumb, usePatientDirectory, useWindowedRows } from "../layout";
import { failureText } from "../lib/failureText";
import { patientPath } from "../lib/paths";
import type { CardPhotos } from "./cards";
import { saveNewPatient, type CreateSession } from "./createPatient";
import { ENTRY_HEIGHT, PatientEntry } from "./PatientEntry";
import { PatientForm } from "./PatientForm";
import { nextSessions, visiblePatients, type PatientFilter, type PatientRecord } from "./rules";
import { Notice } from "../ui";

// Each patient's next open session is looked for this many days ahead.
const SESSION_DAYS = 60;
// Every entry has the same height, so that only the entries in view need building.
const ENTRY_SLOT = ENTRY_HEIGHT + 8;
const NONE: readonly Patient[] = [];
const NONE_SESSIONS: readonly ScheduledSession[] = [];

const FILTERS: { value: PatientFilter; key: string }[] = [
  { value: "all", key: "patients.filterAll" },
  { value: "upcoming", key: "patients.filterUpcoming" },
  { value: "archived", key: "patients.filterArchived" },
];

/** The clinic's patients, newest first, with search, filters and each one's next open session. */
export function PatientsPage() {
  const { t } = useI18n();
  const navigate = useNavigate();
  useBreadcrumb([{ label: t("nav.patients") }]);

  const [search, setSearch] = useState("");
  const [filter, setFilter] = useState<PatientFilter>("all");
  const [formOpen, setFormOpen] = useState(false);
  const createSession = useRef<CreateSession>({ patientId: null });

  // Shared with the sidebar: one load of patients and sessions for the whole display.
  const directory = usePatientDirectory(SESSION_DAYS);
  const loading = !(directory.patientsLoaded && directory.sessionsLoaded);
  const failure = directory.patientsFailure;
  const patients = failure ? NONE : directory.patients;
  const error = failure ? failureText(failure.error, String(failure.error)) : "";
  // A failed session lookup only leaves the next sessions out.
  const sessions = directory.sessionsFailure ? NONE_SESSIONS : directory.sessions;
  const next = useMemo(() => nextSessions(sessions), [sessions]);
  const today = directory.today;
  const load = directory.refresh;

  const openForm = () => {
    createSession.current = { patientId: null };
    setFormOpen(true);
  };

  const save = async (record: PatientRecord, photos: CardPhotos) => {
    const session = createSession.current;
    const hadPatient = session.patientId !== null;
    try {
      const id = await saveNewPatient(record, photos, session);
      setFormOpen(false);
      load();
      navigate(patientPath(id));
    } catch (err) {
      // The patient may exist by now; show it in the list while the form stays open for another try.
      if (!hadPatient && session.patientId !== null) load();
      throw err;
    }
  };

  const shown = useMemo(
    () => visiblePatients(patients, search, filter, next),
    [patients, search, filter, next],
  );
  const rows = useWindowedRows(shown.length, ENTRY_SLOT, 6, "ancestor");

  return (
    <div className="max-w-4xl mx-auto p-6 flex flex-col gap-4" data-testid="patients-page">
      <div className="flex items-center justify-between">
        <span className="text-(--text-secondary)" data-testid="patients-count">
          {t("patients.count", { n: patients.length })}
        </span>
        <button type="button" className="lgv-btn lgv-btn-primary" onClick={openForm}>
          {t("patients.new")}
        </button>
      </div>
      <input
        className="lgv-input"
        placeholder={t("patients.searchPlaceholder")}
        value={search}
        onChange={(e) => setSearch(e.target.value)}
        aria-label={t("patients.searchPlaceholder")}
      />
      <div className="flex gap-1">
        {FILTERS.map((f) => {
          const selected = filter === f.value;
          return (
            <button
              key={f.value}
              type="button"
              className="px-3 py-1 rounded text-sm"
              aria-pressed={selected}
              style={
                selected
                  ? { background: "var(--bg-sunk)", color: "var(--text-primary)", fontWeight: 600 }
                  : { background: "transparent", color: "var(--text-secondary)", fontWeight: 400 }
              }
              onClick={() => setFilter(f.value)}
            >
              {t(f.key)}
            </button>
          );
        })}
      </div>
      {error && <Notice tone="danger">{error}</Notice>}
      {loading ? (
        <p className="text-(--text-secondary)">{t("common.loading")}</p>
      ) : shown.length === 0 ? (
        <Card>
          <p className="text-center text-(--text-secondary)">
            {patients.length === 0 ? t("patients.empty") : t("patients.noMatch")}
          </p>
        </Card>
      ) : (
        <div
          ref={rows.ref}
          style={{ position: "relative", height: rows.totalHeight }}
          data-testid="patients-list"
        >
          <div style={{ position: "absolute", left: 0, right: 0, top: rows.offset }}>
            {shown.slice(rows.first, rows.last).map((p) => (
              <div key={p.id} style={{ height: ENTRY_SLOT, paddingBottom: ENTRY_SLOT - ENTRY_HEIGHT }}>
                <PatientEntry patient={p} next={next.get(p.id)} today={today} />
              </div>
            ))}
          </div>
        </div>
      )}
      {formOpen && <PatientForm mode="create" onSave={save} onClose={() => setFormOpen(false)} />}
    </div>
  );
}
