import { useState } from "react";
import {
  addPlanSession,
  completeSession,
  deleteSession,
  rescheduleSession,
  uncompleteSession,
  type PlanSession,
} from "../host";
import { useI18n } from "../i18n";
import {
  DEFAULT_SESSION_MIN,
  DEFAULT_SESSION_TIME,
  lengthFromInput,
  lengthTooLong,
} from "../lib/sessionDefaults";
import { CloseButton } from "../ui";
import {
  DeleteSessionConfirm,
  SessionDialogFrame,
  SessionErrorBox,
  useSessionCommand,
} from "./SessionDialog";
import { SaveCancelButtons, SessionTimeEditor, TimeLengthFields } from "./SessionTimeEditor";

export interface DaySessionManagerProps {
  dateKey: string;
  sessions: readonly PlanSession[];
  planId: string;
  patientId: string;
  hasFormula: boolean;
  onClose: () => void;
  /** Called after every command that succeeded; the caller reloads the sessions and passes them back. */
  onChanged: () => void | Promise<void>;
}

type AddKind = "acupuncture" | "herb_refill";

function AddSessionForm({
  hasFormula,
  busy,
  onSave,
  onCancel,
}: {
  hasFormula: boolean;
  busy: boolean;
  onSave: (kind: AddKind, time: string, length: number) => void;
  onCancel: () => void;
}) {
  const { t } = useI18n();
  const [kind, setKind] = useState<AddKind>("acupuncture");
  const [time, setTime] = useState(DEFAULT_SESSION_TIME);
  const [length, setLength] = useState(String(DEFAULT_SESSION_MIN));
  const kinds: { value: AddKind; key: string; colour: string }[] = [
    { value: "acupuncture", key: "schedule.addAcu", colour: "var(--accent-seal)" },
    ...(hasFormula
      ? [{ value: "herb_refill" as const, key: "schedule.addHerb", colour: "var(--status-success)" }]
      : []),
  ];
  return (
    <div className="flex flex-col gap-2 p-2 rounded lgv-sunk" data-testid="add-session-form">
      <div className="flex gap-2" role="group">
        {kinds.map((k) => (
          <button
            key={k.value}
            type="button"
            aria-pressed={kind === k.value}
            className="lgv-btn"
            style={
              kind === k.value ? { background: k.colour, color: "var(--text-on-dark)" } : { color: k.colour }
            }
            onClick={() => setKind(k.value)}
          >
            {t(k.key)}
          </button>
        ))}
      </div>
      {kind === "acupuncture" && (
        <TimeLengthFields time={time} length={length} onTime={setTime} onLength={setLength} />
      )}
      <SaveCancelButtons
        busy={busy}
        onSave={() => onSave(kind, time, lengthFromInput(length))}
        onCancel={onCancel}
      />
    </div>
  );
}

/** The sessions of one plan day: mark done or undo, change time and length, delete, add. */
export function DaySessionManager({
  dateKey,
  sessions,
  planId,
  patientId,
  hasFormula,
  onClose,
  onChanged,
}: DaySessionManagerProps) {
  const { t } = useI18n();
  const [editingId, setEditingId] = useState<string | null>(null);
  const [deletingId, setDeletingId] = useState<string | null>(null);
  const [adding, setAdding] = useState(() => sessions.length === 0);
  const command = useSessionCommand();
  const { busy, error, setError } = command;

  // Runs one command; only when it succeeded is the dialog's own state moved on and the caller told.
  async function run(commandCall: () => Promise<unknown>, after: () => void, length: number | null = null) {
    if (lengthTooLong(length)) return setError(t("schedule.lengthTooLong"));
    if (!(await command.run(commandCall))) return;
    after();
    await onChanged();
  }

  const toggle = (s: PlanSession) =>
    run(
      () => (s.completed_at == null ? completeSession(s.id) : uncompleteSession(s.id)),
      () => {},
    );
  const retime = (s: PlanSession, time: string, length: number) =>
    run(
      () => rescheduleSession(s.id, s.scheduled_date, time, length),
      () => setEditingId(null),
      length,
    );
  const add = (kind: AddKind, time: string, length: number) =>
    run(
      () =>
        kind === "acupuncture"
          ? addPlanSession(planId, patientId, kind, dateKey, time, length)
          : addPlanSession(planId, patientId, kind, dateKey, null, null),
      () => setAdding(false),
      kind === "acupuncture" ? length : null,
    );
  const remove = (id: string) =>
    run(
      () => deleteSession(id),
      () => setDeletingId(null),
    );

  return (
    <SessionDialogFrame
      label={t("schedule.manageDay", { date: dateKey })}
      testId="day-session-manager"
      className="overflow-y-auto"
      maxWidth={448}
      maxHeight="80vh"
      onClose={onClose}
      after={
        deletingId !== null && (
          <DeleteSessionConfirm
            error={error}
            onConfirm={() => void remove(deletingId)}
            onCancel={() => {
              setError("");
              setDeletingId(null);
            }}
          />
        )
      }
    >
      <div className="flex items-center justify-between">
        <h3 className="font-semibold">{t("schedule.manageDay", { date: dateKey })}</h3>
        <CloseButton className="px-1" onClick={onClose} />
      </div>
      {deletingId === null && <SessionErrorBox error={error} />}
      <div className="flex flex-col gap-2">
        {sessions.map((s) => {
          const acu = s.kind === "acupuncture";
          const done = s.completed_at != null;
          if (editingId === s.id)
            return (
              <SessionTimeEditor
                key={s.id}
                time={s.scheduled_time}
                durationMin={s.duration_min}
                busy={busy}
                onSave={(time, length) => void retime(s, time, length)}
                onCancel={() => setEditingId(null)}
              />
            );
          return (
            <div key={s.id} className="flex items-center gap-2" data-testid="day-session-row">
              <span
                className="self-stretch rounded"
                style={{ width: 4, background: acu ? "var(--accent-seal)" : "var(--status-success)" }}
              />
              <div className="flex-1 min-w-0">
                <div className="text-sm" style={{ textDecoration: done ? "line-through" : undefined }}>
                  {s.scheduled_time || "—"} · {acu ? t("schedule.acupuncture") : t("schedule.herbPickup")}
                </div>
                {acu && s.duration_min != null && (
                  <div className="text-xs text-(--text-secondary)">
                    {s.duration_min} {t("consult.schedule.minutes")}
                  </div>
                )}
              </div>
              <button
                type="button"
                className="px-1"
                disabled={busy}
                title={done ? t("schedule.undo") : t("schedule.markDone")}
                aria-label={done ? t("schedule.undo") : t("schedule.markDone")}
                onClick={() => void toggle(s)}
              >
                {done ? "↺" : "✓"}
              </button>
              {acu && (
                <button
                  type="button"
                  className="px-1"
                  title={t("common.edit")}
                  aria-label={t("common.edit")}
                  onClick={() => {
                    setError("");
                    setEditingId(s.id);
                  }}
                >
                  ✎
                </button>
              )}
              <button
                type="button"
                className="px-1 lgv-danger-ink"
                title={t("common.delete")}
                aria-label={t("common.delete")}
                onClick={() => {
                  setError("");
                  setDeletingId(s.id);
                }}
              >
                ✕
              </button>
            </div>
          );
        })}
      </div>
      {adding ? (
        <AddSessionForm
          hasFormula={hasFormula}
          busy={busy}
          onSave={(kind, time, length) => void add(kind, time, length)}
          onCancel={() => {
            // On an empty day the form is the dialog's only content and stays.
            if (sessions.length > 0) setAdding(false);
          }}
        />
      ) : (
        <button type="button" className="lgv-btn lgv-btn-ghost" onClick={() => setAdding(true)}>
          {t("schedule.addAppt")}
        </button>
      )}
    </SessionDialogFrame>
  );
}
