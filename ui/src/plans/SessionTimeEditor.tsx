import { useId, useState } from "react";
import { useI18n } from "../i18n";
import { NumberField } from "../layout";
import { DEFAULT_SESSION_MIN, DEFAULT_SESSION_TIME, lengthFromInput } from "../lib/sessionDefaults";

/**
 * A time and a length field with the unit, labelled; shared by the session editor, the add form and the plan
 * dialog. `name` prefixes the fields' names; `inline` leaves them to the caller's row instead of their own.
 */
export function TimeLengthFields({
  time,
  length,
  onTime,
  onLength,
  name = "session",
  inline = false,
}: {
  time: string;
  length: string;
  onTime: (v: string) => void;
  onLength: (v: string) => void;
  name?: string;
  inline?: boolean;
}) {
  const { t } = useI18n();
  const id = useId();
  const fields = (
    <>
      <label className="flex flex-col gap-1" htmlFor={`${id}-time`}>
        <span className="lgv-label">{t("consult.schedule.time")}</span>
        <input
          id={`${id}-time`}
          type="time"
          className="lgv-input"
          name={`${name}-time`}
          value={time}
          onChange={(e) => onTime(e.target.value)}
        />
      </label>
      <div className="flex flex-col gap-1">
        <label className="lgv-label" htmlFor={`${id}-length`}>
          {t("consult.schedule.duration")}
        </label>
        <span className="flex items-center gap-1">
          <NumberField
            id={`${id}-length`}
            className="lgv-input"
            style={{ width: "5rem" }}
            name={`${name}-length`}
            min={15}
            max={180}
            step={15}
            value={lengthFromInput(length)}
            read={lengthFromInput}
            onValue={(_, text) => onLength(text)}
            emptyStays
          />
          <span className="text-xs">{t("consult.schedule.minutes")}</span>
        </span>
      </div>
    </>
  );
  return inline ? fields : <div className="flex items-end gap-2 flex-wrap">{fields}</div>;
}

/** Save (held while a command runs) and cancel, under a session's fields. */
export function SaveCancelButtons({
  busy,
  onSave,
  onCancel,
}: {
  busy: boolean;
  onSave: () => void;
  onCancel: () => void;
}) {
  const { t } = useI18n();
  return (
    <div className="flex gap-2">
      <button type="button" className="lgv-btn lgv-btn-primary" disabled={busy} onClick={onSave}>
        {t("common.save")}
      </button>
      <button type="button" className="lgv-btn lgv-btn-ghost" onClick={onCancel}>
        {t("common.cancel")}
      </button>
    </div>
  );
}

export interface SessionTimeEditorProps {
  time: string | null;
  durationMin: number | null;
  onSave: (time: string, durationMin: number) => void;
  onCancel: () => void;
  busy?: boolean;
}

/** Edits one session's time and length in place of its row. */
export function SessionTimeEditor({
  time,
  durationMin,
  onSave,
  onCancel,
  busy = false,
}: SessionTimeEditorProps) {
  const [timeText, setTimeText] = useState(time || DEFAULT_SESSION_TIME);
  const [lengthText, setLengthText] = useState(String(durationMin || DEFAULT_SESSION_MIN));
  return (
    <div className="flex flex-col gap-2 p-2 rounded lgv-sunk" data-testid="session-time-editor">
      <TimeLengthFields time={timeText} length={lengthText} onTime={setTimeText} onLength={setLengthText} />
      <SaveCancelButtons
        busy={busy}
        onSave={() => onSave(timeText, lengthFromInput(lengthText))}
        onCancel={onCancel}
      />
    </div>
  );
}
