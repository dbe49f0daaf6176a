import { useMemo } from "react";
import type { ScheduledSession } from "../host";
import { useI18n } from "../i18n";
import { Card } from "../layout";
import { groupByDate, monthGrid, monthTitle, weekdayHeads } from "./calendar";
import { dayOrder } from "./scheduleRules";

export interface ScheduleMonthViewProps {
  sessions: readonly ScheduledSession[];
  year: number;
  month: number;
  todayKey: string;
  onOpen: (s: ScheduledSession) => void;
  onPickDay: (dateKey: string) => void;
}

const SHOWN_PER_DAY = 4;

function chipColours(s: ScheduledSession) {
  if (s.completed_at != null)
    return {
      background: "var(--status-success-bg)",
      color: "var(--status-success)",
      textDecoration: "line-through",
    };
  if (s.kind === "acupuncture") return { background: "var(--status-danger-bg)", color: "var(--accent-seal)" };
  return { background: "var(--status-warn-bg)", color: "var(--status-warn)" };
}

/** A month of every patient's sessions: the first four of a day as chips, the rest counted. */
export function ScheduleMonthView({
  sessions,
  year,
  month,
  todayKey,
  onOpen,
  onPickDay,
}: ScheduleMonthViewProps) {
  const { t, locale } = useI18n();
  const grid = monthGrid(year, month);
  const byDay = useMemo(() => groupByDate(sessions), [sessions]);

  return (
    <Card data-testid="schedule-month-view">
      <h2 className="text-center font-semibold mb-3" data-testid="schedule-month-title">
        {monthTitle(locale, year, month, true)}
      </h2>
      <div className="grid grid-cols-7 gap-1">
        {weekdayHeads(locale).map((head, i) => (
          <div key={i} className="text-center text-xs text-(--text-muted)">
            {head}
          </div>
        ))}
        {Array.from({ length: grid.leading }, (_, i) => (
          <div key={`blank-${i}`} />
        ))}
        {grid.days.map((key, i) => {
          const day = dayOrder(byDay.get(key) ?? [], key);
          const isToday = key === todayKey;
          return (
            <div
              key={key}
              role="button"
              tabIndex={0}
              data-testid={`schedule-day-${key}`}
              className="rounded p-1 flex flex-col gap-0.5 cursor-pointer overflow-hidden"
              style={{
                minHeight: 96,
                background: isToday ? "var(--bg-sunk)" : undefined,
                border: `1px solid ${isToday ? "var(--gold-subtle)" : "var(--border-hairline)"}`,
              }}
              onClick={() => onPickDay(key)}
              onKeyDown={(e) => {
                if (e.key === "Enter" || e.key === " ") onPickDay(key);
              }}
            >
              <span className="text-xs" style={{ color: isToday ? "var(--accent-seal)" : undefined }}>
                {i + 1}
              </span>
              {day.slice(0, SHOWN_PER_DAY).map((s) => (
                <button
                  key={s.id}
                  type="button"
                  data-testid="schedule-month-chip"
                  title={`${s.scheduled_time ?? ""} ${s.patient_name}`}
                  className="text-left rounded px-1 truncate"
                  style={{ fontSize: 11, ...chipColours(s) }}
                  onClick={(e) => {
                    e.stopPropagation();
                    onOpen(s);
                  }}
                >
                  {s.scheduled_time || t("schedule.herbPickup")} {s.patient_name}
                </button>
              ))}
              {day.length > SHOWN_PER_DAY && (
                <span style={{ fontSize: 11 }}>+{day.length - SHOWN_PER_DAY}</span>
              )}
            </div>
          );
        })}
      </div>
    </Card>
  );
}
