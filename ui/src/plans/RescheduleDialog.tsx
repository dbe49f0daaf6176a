import { useId, useState } from "react";
import { Link } from "react-router";
import {
  completeSession,
  deleteSession,
  rescheduleSession,
  uncompleteSession,
  type ScheduledSession,
} from "../host";
import { useI18n } from "../i18n";
import { ConfirmDialog, NumberField } from "../layout";
import { DEFAULT_SESSION_MIN, lengthFromInput, lengthTooLong } from "../lib/sessionDefaults";
import {
  DeleteSessionConfirm,
  SessionDialogFrame,
  SessionErrorBox,
  useSessionCommand,
} from "./SessionDialog";
import { firstConflict } from "./scheduleRules";

export interface RescheduleDialogProps {
  session: ScheduledSession;
  /** The loaded sessions, searched for a conflict before a move. */
  loaded: readonly ScheduledSession[];
  /** After a command succeeded: the page reloads its range and closes the dialog. */
  onDone: () => void;
  onClose: () => void;
}

type Pending = { kind: "conflict"; text: string } | { kind: "delete" } | null;

/** Moves one session to another date (and time and length), marks it done or undoes that, or deletes it. */
export function RescheduleDialog({ session, loaded, onDone, onClose }: RescheduleDialogProps) {
  const { t } = useI18n();
  const id = useId();
  const acu = session.kind === "acupuncture";
  const [date, setDate] = useState(session.scheduled_date);
  const [time, setTime] = useState(session.scheduled_time ?? "");
  const [length, setLength] = useState(String(session.duration_min ?? DEFAULT_SESSION_MIN));
  const [pending, setPending] = useState<Pending>(null);
  const command = useSessionCommand();
  const { busy, error, setError } = command;

  async function run(commandCall: () => Promise<unknown>) {
    if (await command.run(commandCall)) onDone();
  }

  const newTime = acu ? time || null : null;
  const newLength = acu ? lengthFromInput(length) : null;
  const move = () => run(() => rescheduleSession(session.id, date, newTime, newLength));

  function save() {
    setError("");
    if (lengthTooLong(newLength)) return setError(t("schedule.lengthTooLong"));
    const candidate = { ...session, scheduled_date: date, scheduled_time: newTime, duration_min: newLength };
    const other = firstConflict(loaded, candidate);
    if (other)
      setPending({
        kind: "conflict",
        text: t("schedule.conflictBody", { name: other.patient_name, time: other.scheduled_time ?? "" }),
      });
    else void move();
  }

  return (
    <SessionDialogFrame
      label={t("schedule.reschedule")}
      testId="reschedule-dialog"
      maxWidth={384}
      onClose={onClose}
      after={
        <>
          {pending?.kind === "conflict" && (
            <ConfirmDialog
              danger
              message={<span data-testid="conflict-warning">{pending.text}</span>}
              onConfirm={() => {
                setPending(null);
                void move();
              }}
              onCancel={() => setPending(null)}
            />
          )}
          {pending?.kind === "delete" && (
            <DeleteSessionConfirm
              error={error}
              onConfirm={() => void run(() => deleteSession(session.id))}
              onCancel={() => {
                setError("");
                setPending(null);
              }}
            />
          )}
        </>
      }
    >
      <div>
        <h3 className="font-semibold">{t("schedule.reschedule")}</h3>
        <div className="text-sm text-(--text-secondary)">
          <Link className="lgv-seal-ink" to={`/patients/detail?id=${session.patient_id}`}>
            {session.patient_name}
          </Link>
          {" · "}
          {acu ? t("schedule.acupuncture") : t("schedule.herbPickup")}
        </div>
      </div>
      {pending === null && <SessionErrorBox error={error} />}
      <label className="flex flex-col gap-1" htmlFor={`${id}-date`}>
        <span className="lgv-label">{t("schedule.rescheduleDate")}</span>
        <input
          id={`${id}-date`}
          name="reschedule-date"
          type="date"
          className="lgv-input"
          value={date}
          onChange={(e) => setDate(e.target.value)}
        />
      </label>
      {acu && (
        <>
          <label className="flex flex-col gap-1" htmlFor={`${id}-time`}>
            <span className="lgv-label">{t("schedule.rescheduleTime")}</span>
            <input
              id={`${id}-time`}
              name="reschedule-time"
              type="time"
              className="lgv-input"
              value={time}
              onChange={(e) => setTime(e.target.value)}
            />
          </label>
          <label className="flex flex-col gap-1" htmlFor={`${id}-length`}>
            <span className="lgv-label">{t("schedule.rescheduleDuration")}</span>
            <NumberField
              id={`${id}-length`}
              name="reschedule-length"
              min={15}
              max={180}
              step={15}
              className="lgv-input"
              value={lengthFromInput(length)}
              read={lengthFromInput}
              onValue={(_, text) => setLength(text)}
              emptyStays
            />
          </label>
        </>
      )}
      <div className="flex gap-2 flex-wrap">
        <button type="button" className="lgv-btn lgv-btn-primary" disabled={busy} onClick={save}>
          {t("schedule.rescheduleSave")}
        </button>
        <button
          type="button"
          className="lgv-btn lgv-btn-ghost"
          disabled={busy}
          onClick={() =>
            void run(() =>
              session.completed_at == null ? completeSession(session.id) : uncompleteSession(session.id),
            )
          }
        >
          {session.completed_at == null ? t("schedule.markDone") : t("schedule.undo")}
        </button>
        <button type="button" className="lgv-btn lgv-btn-ghost" onClick={onClose}>
          {t("common.cancel")}
        </button>
      </div>
      <button
        type="button"
        className="w-full text-sm lgv-danger-ink"
        onClick={() => {
          setError("");
          setPending({ kind: "delete" });
        }}
      >
        {t("schedule.deleteAppt")}
      </button>
    </SessionDialogFrame>
  );
}
