import { useCallback, useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { listPatients, listSessionsInRange, type Patient, type ScheduledSession } from "../host";
import { useI18n } from "../i18n";
import { Card, useBreadcrumb } from "../layout";
import { addDays, localDateKey } from "../lib/dates";
import type { CardPhotos } from "./cards";
import { saveNewPatient, type CreateSession } from "./createPatient";
import { PatientEntry } from "./PatientEntry";
import { PatientForm } from "./PatientForm";
import { nextSessions, visiblePatients, type PatientFilter, type PatientRecord } from "./rules";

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

  const [patients, setPatients] = useState<Patient[]>([]);
  const [next, setNext] = useState<Map<string, ScheduledSession>>(new Map());
  const [today, setToday] = useState(() => localDateKey());
  const [search, setSearch] = useState("");
  const [filter, setFilter] = useState<PatientFilter>("all");
  const [formOpen, setFormOpen] = useState(false);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState("");
  const createSession = useRef<CreateSession>({ patientId: null });

  const load = useCallback(async () => {
    const start = localDateKey();
    const [list, sessions] = await Promise.all([
      listPatients().then(
        (value) => ({ ok: true as const, value }),
        (reason: unknown) => ({ ok: false as const, reason }),
      ),
      listSessionsInRange(start, addDays(start, 60)).catch(() => [] as ScheduledSession[]),
    ]);
    setToday(start);
    setNext(nextSessions(sessions));
    if (list.ok) {
      setPatients(list.value);
      setError("");
    } else {
      setPatients([]);
      setError(String(list.reason));
    }
    setLoading(false);
  }, []);

  useEffect(() => {
    void load();
  }, [load]);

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
      void load();
      navigate(`/patients/detail?id=${encodeURIComponent(id)}`);
    } catch (err) {
      // The patient may exist by now; show it in the list while the form stays open for another try.
      if (!hadPatient && session.patientId !== null) void load();
      throw err;
    }
  };

  const shown = visiblePatients(patients, search, filter, next);

  return (
    <div className="max-w-4xl mx-auto p-6 flex flex-col gap-4" data-testid="patients-page">
      <div className="flex items-center justify-between">
        <span style={{ color: "var(--text-secondary)" }} data-testid="patients-count">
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
      {error && (
        <div className="rounded p-3 text-sm" style={{ background: "var(--status-danger-bg)", color: "var(--status-danger)" }} role="alert">
          {error}
        </div>
      )}
      {loading ? (
        <p style={{ color: "var(--text-secondary)" }}>{t("common.loading")}</p>
      ) : shown.length === 0 ? (
        <Card>
          <p className="text-center" style={{ color: "var(--text-secondary)" }}>
            {patients.length === 0 ? t("patients.empty") : t("patients.noMatch")}
          </p>
        </Card>
      ) : (
        <div className="flex flex-col gap-2">
          {shown.map((p) => (
            <PatientEntry key={p.id} patient={p} next={next.get(p.id)} today={today} />
          ))}
        </div>
      )}
      {formOpen && <PatientForm mode="create" onSave={save} onClose={() => setFormOpen(false)} />}
    </div>
  );
}
