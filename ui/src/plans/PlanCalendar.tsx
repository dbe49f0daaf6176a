import { useMemo, useState } from "react";
import type { PlanSession } from "../host";
import { useI18n } from "../i18n";
import { addLocalMonths, localDateOf, toDateKey } from "../lib/dates";
import { dotTooltip, groupByDate, monthGrid, monthTitle, weekdayHeads } from "./calendar";

export interface PlanCalendarProps {
  sessions: readonly PlanSession[];
  startedOn: string | null | undefined;
  endsOn: string | null | undefined;
  onDayClick: (dateKey: string, sessions: PlanSession[]) => void;
}

const MAX_DOTS = 3;

function dotColour(kind: string): string {
  return kind === "acupuncture" ? "var(--accent-seal)" : "var(--status-success)";
}

function Dot({
  colour,
  filled,
  title,
  label,
}: {
  colour: string;
  filled: boolean;
  title?: string;
  label?: string;
}) {
  return (
    <span
      title={title}
      aria-label={label}
      role={label ? "img" : undefined}
      className="inline-block rounded-full"
      style={{
        width: 6,
        height: 6,
        border: `1.5px solid ${colour}`,
        background: filled ? colour : "transparent",
        boxSizing: "border-box",
      }}
    />
  );
}

/**
 * A month of a treatment plan: its days in the plan, today, and a dot for each of a day's first three
 * sessions. It draws one month at a time, so a plan of years costs no more than one of weeks.
 */
export function PlanCalendar({ sessions, startedOn, endsOn, onDayClick }: PlanCalendarProps) {
  const { t, locale } = useI18n();
  // The start date is read as a local date; with none the calendar opens on the current month.
  const start = startedOn ? localDateOf(startedOn) : new Date();
  const [shown, setShown] = useState(() => (start ? addLocalMonths(start, 0) : null));
  const byDate = useMemo(() => groupByDate(sessions), [sessions]);
  // A start date that is not a date has no month to open on: no grid rather than a wrong one.
  if (!shown) return <div data-testid="plan-calendar" data-month="none" />;
  const year = shown.getFullYear();
  const month = shown.getMonth() + 1;
  const grid = monthGrid(year, month);
  const today = toDateKey(new Date());
  const first = startedOn ?? "";
  const end = endsOn ?? "";

  return (
    <div data-testid="plan-calendar">
      <div className="flex items-center justify-between mb-2">
        <button
          type="button"
          className="lgv-btn lgv-btn-ghost"
          aria-label={t("screen.prevMonth")}
          onClick={() => setShown(addLocalMonths(shown, -1))}
        >
          ‹
        </button>
        <div className="font-semibold" data-testid="plan-calendar-title">
          {monthTitle(locale, year, month)}
        </div>
        <button
          type="button"
          className="lgv-btn lgv-btn-ghost"
          aria-label={t("screen.nextMonth")}
          onClick={() => setShown(addLocalMonths(shown, 1))}
        >
          ›
        </button>
      </div>
      <div className="grid grid-cols-7 gap-1 text-center">
        {weekdayHeads(locale).map((head, i) => (
          <div key={i} className="text-xs text-(--text-muted)">
            {head}
          </div>
        ))}
        {Array.from({ length: grid.leading }, (_, i) => (
          <div key={`blank-${i}`} />
        ))}
        {grid.days.map((key, i) => {
          const daySessions = byDate.get(key) ?? [];
          const isToday = key === today;
          const inPlan = first <= key && key < end;
          return (
            <button
              key={key}
              type="button"
              data-testid={`plan-day-${key}`}
              className="flex flex-col items-center justify-start gap-1 rounded hover:ring-2 hover:ring-[var(--gold-subtle)]"
              style={{
                minHeight: 44,
                padding: "4px 0",
                background: isToday ? "var(--accent-ink)" : inPlan ? "var(--bg-sunk)" : undefined,
                color: isToday ? "var(--text-on-dark)" : undefined,
              }}
              onClick={() => onDayClick(key, daySessions)}
            >
              <span className="text-xs">{i + 1}</span>
              <span className="flex gap-0.5">
                {daySessions.slice(0, MAX_DOTS).map((s) => (
                  <Dot
                    key={s.id}
                    colour={dotColour(s.kind)}
                    filled={s.completed_at != null}
                    title={dotTooltip(locale, s)}
                    label={`${s.kind === "acupuncture" ? "acupuncture" : "herb refill"} ${s.scheduled_date}`}
                  />
                ))}
              </span>
            </button>
          );
        })}
      </div>
      <div className="flex gap-4 mt-2 text-xs text-(--text-secondary)">
        <span className="flex items-center gap-1">
          <Dot colour="var(--accent-seal)" filled={false} />
          {t("screen.legendAcupuncture")}
        </span>
        <span className="flex items-center gap-1">
          <Dot colour="var(--status-success)" filled={false} />
          {t("screen.legendHerbs")}
        </span>
        <span className="flex items-center gap-1">
          <Dot colour="var(--accent-seal)" filled />
          {t("screen.legendDone")}
        </span>
      </div>
    </div>
  );
}
