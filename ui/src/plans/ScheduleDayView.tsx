import { Link } from "react-router";
import type { ScheduledSession } from "../host";
import { useI18n } from "../i18n";
import { Card } from "../layout";
import { DEFAULT_SESSION_MIN } from "../lib/sessionDefaults";
import {
  blockGeometry,
  blockLanes,
  conflictingIds,
  dayOrder,
  DAY_END_HOUR,
  DAY_START_HOUR,
  HOUR_HEIGHT_PX,
  isGridSession,
} from "./scheduleRules";

export interface ScheduleDayViewProps {
  sessions: readonly ScheduledSession[];
  dayKey: string;
  todayKey: string;
  title: string;
  onOpen: (s: ScheduledSession) => void;
  onToggle: (s: ScheduledSession) => void;
}

const HOURS = Array.from({ length: DAY_END_HOUR - DAY_START_HOUR }, (_, i) => DAY_START_HOUR + i);

function kindText(t: (k: string) => string, s: ScheduledSession): string {
  return s.kind === "acupuncture" ? t("schedule.acupuncture") : t("schedule.herbPickup");
}

/** One day on an hour grid, with the untimed sessions as chips and today's list beside it. */
export function ScheduleDayView({
  sessions,
  dayKey,
  todayKey,
  title,
  onOpen,
  onToggle,
}: ScheduleDayViewProps) {
  const { t } = useI18n();
  const day = dayOrder(sessions, dayKey);
  const conflicts = conflictingIds(day);
  const untimed = day.filter((s) => !isGridSession(s));
  const timed = day.filter(isGridSession);
  const lanes = blockLanes(timed);
  const today = dayOrder(sessions, todayKey);

  return (
    <div className="grid grid-cols-12 gap-4" data-testid="schedule-day-view">
      <Card className="col-span-8" title={title}>
        {untimed.length > 0 && (
          <div className="flex flex-wrap gap-2 mb-2">
            {untimed.map((s) => {
              const done = s.completed_at != null;
              return (
                <button
                  key={s.id}
                  type="button"
                  data-testid="schedule-chip"
                  title={t("schedule.herbPickup")}
                  className="lgv-chip flex items-center gap-1"
                  style={{
                    background: done ? "var(--status-success-bg)" : "var(--status-warn-bg)",
                    color: done ? "var(--status-success-ink)" : "var(--status-warn-ink)",
                    textDecoration: done ? "line-through" : undefined,
                  }}
                  onClick={() => onToggle(s)}
                >
                  <span
                    className="inline-block rounded-full"
                    style={{ width: 6, height: 6, background: "currentColor" }}
                  />
                  <bdi>{s.patient_name}</bdi> · {t("schedule.herbPickup")}
                </button>
              );
            })}
          </div>
        )}
        <div className="relative" style={{ height: HOURS.length * HOUR_HEIGHT_PX }}>
          {HOURS.map((h, i) => (
            <div
              key={h}
              className="absolute left-0 right-0 text-xs"
              style={{
                top: i * HOUR_HEIGHT_PX,
                height: HOUR_HEIGHT_PX,
                borderTop: "1px solid var(--border-hairline)",
                color: "var(--text-muted)",
              }}
            >
              <span className="inline-block" style={{ width: 48 }}>
                {String(h).padStart(2, "0")}:00
              </span>
            </div>
          ))}
          {timed.map((s) => {
            const box = blockGeometry(s.scheduled_time ?? "", s.duration_min);
            if (!box) return null;
            const done = s.completed_at != null;
            const clash = conflicts.has(s.id);
            const length = s.duration_min ?? DEFAULT_SESSION_MIN;
            // Overlapping blocks share the column beside the hour labels (52 px in, 8 px from the edge).
            const { lane, lanes: shared } = lanes.get(s.id) ?? { lane: 0, lanes: 1 };
            let tip = `${s.patient_name} · ${s.scheduled_time} · ${length}min`;
            if (clash) tip += ` · ${t("schedule.conflictTitle")}`;
            return (
              <button
                key={s.id}
                type="button"
                data-testid="schedule-block"
                data-conflict={clash ? "true" : "false"}
                title={tip}
                className="absolute text-left text-xs rounded overflow-hidden px-1"
                style={{
                  top: box.top,
                  height: box.height,
                  left: `calc(52px + (100% - 60px) * ${lane / shared})`,
                  width: `calc((100% - 60px) / ${shared})`,
                  background: done ? "var(--status-success-bg)" : "var(--status-danger-bg)",
                  color: done ? "var(--status-success)" : "var(--accent-seal)",
                  textDecoration: done ? "line-through" : undefined,
                  border: clash ? "2px solid var(--status-warn)" : "1px solid var(--border-hairline)",
                }}
                onClick={() => onOpen(s)}
              >
                <div>
                  {s.scheduled_time} <bdi>{s.patient_name}</bdi>
                  {clash ? " ⚠" : ""}
                </div>
                {box.height > 36 && (
                  <div>
                    {length} {t("consult.schedule.minutes")}
                  </div>
                )}
              </button>
            );
          })}
          {day.length === 0 && (
            <div className="absolute inset-0 flex items-center justify-center text-sm text-(--text-muted)">
              {t("schedule.noSessions")}
            </div>
          )}
        </div>
      </Card>
      <Card className="col-span-4" title={t("schedule.todayList", { date: todayKey })}>
        {today.length === 0 ? (
          <p className="text-sm text-(--text-muted)">{t("schedule.noSessions")}</p>
        ) : (
          <div className="flex flex-col gap-2" data-testid="schedule-today-list">
            {today.map((s) => (
              <div key={s.id} className="flex items-center gap-2" data-testid="schedule-today-row">
                <span className="font-mono text-sm" style={{ color: "var(--accent-seal)", width: "3.5rem" }}>
                  {s.scheduled_time || "—"}
                </span>
                <div className="flex-1 min-w-0">
                  <Link to={`/patients/detail?id=${s.patient_id}`} className="text-sm font-semibold">
                    <bdi>{s.patient_name}</bdi>
                  </Link>
                  <div className="text-xs text-(--text-secondary)">{kindText(t, s)}</div>
                </div>
                <button type="button" className="lgv-btn lgv-btn-ghost text-xs" onClick={() => onToggle(s)}>
                  {s.completed_at != null ? t("schedule.undo") : t("schedule.markDone")}
                </button>
              </div>
            ))}
          </div>
        )}
      </Card>
    </div>
  );
}
