import { useEffect, useState } from "react";
import { completeSession, listSessionsInRange, uncompleteSession, type ScheduledSession } from "../host";
import { useI18n } from "../i18n";
import { useBreadcrumb, usePatientDirectory } from "../layout";
import { addLocalDays, addLocalMonths, localDateOf, toDateKey } from "../lib/dates";
import { failureText } from "../lib/failureText";
import { useLoad } from "../lib/useLoad";
import { SERIF } from "../theme/fonts";
import { RescheduleDialog } from "./RescheduleDialog";
import { ScheduleDayView } from "./ScheduleDayView";
import { ScheduleMonthView } from "./ScheduleMonthView";
import { loadRange, scheduleFigures, type ScheduleView } from "./scheduleRules";
import { Notice } from "../ui";

function Figure({
  value,
  label,
  colour,
  testId,
}: {
  value: number;
  label: string;
  colour: string;
  testId: string;
}) {
  return (
    <div className="flex flex-col items-center" data-testid={testId}>
      <span style={{ fontFamily: SERIF, fontSize: "1.5rem", color: colour }}>{value}</span>
      <span className="text-xs text-(--text-secondary)">{label}</span>
    </div>
  );
}

// Building a date format is costly next to using one; one per language is enough.
const DAY_TITLES = new Map<string, Intl.DateTimeFormat>();
function dayTitle(locale: string, date: Date): string {
  let format = DAY_TITLES.get(locale);
  if (!format) {
    format = new Intl.DateTimeFormat(locale === "zh" ? "zh-CN" : "en-US", {
      weekday: "long",
      day: "numeric",
      month: "long",
      year: "numeric",
    });
    DAY_TITLES.set(locale, format);
  }
  return format.format(date);
}

/** The practice's calendar of every patient's plan sessions, by day or by month. */
export function SchedulePage() {
  const { t, locale } = useI18n();
  useBreadcrumb([{ label: t("nav.schedule") }]);
  const [view, setView] = useState<ScheduleView>("month");
  const [cursor, setCursor] = useState(() => new Date());
  // The list on screen and the range it was loaded for.
  const [shown, setShown] = useState<{ range: string; list: ScheduledSession[] }>({ range: "", list: [] });
  const list = shown.list;
  const [open, setOpen] = useState<ScheduledSession | null>(null);
  const [actionError, setActionError] = useState("");
  // The sidebar's shared list of upcoming sessions, told after every change made here.
  // Only sessions change here: the sidebar reloads them, never the whole list of patients.
  const { sessionsChanged: refreshDirectory } = usePatientDirectory(0);
  const range = loadRange(view, cursor);
  const rangeKey = `${range.start}..${range.end}`;
  const loaded = useLoad(
    async () => ({ range: rangeKey, list: await listSessionsInRange(range.start, range.end) }),
    [rangeKey],
  );

  // A failed load keeps the previous list on screen.
  useEffect(() => {
    if (loaded.status === "ready") setShown(loaded.data);
  }, [loaded.status, loaded.data]);

  const todayKey = toDateKey(new Date());
  const dayKey = toDateKey(cursor);
  const figures = scheduleFigures(list, todayKey);

  const step = (n: number) => setCursor((c) => (view === "day" ? addLocalDays(c, n) : addLocalMonths(c, n)));

  async function toggle(s: ScheduledSession) {
    try {
      await (s.completed_at == null ? completeSession(s.id) : uncompleteSession(s.id));
      setActionError("");
    } catch (e) {
      setActionError(failureText(e, "Error"));
      return;
    }
    loaded.reload();
    refreshDirectory();
  }

  const switchButton = (value: ScheduleView, key: string) => (
    <button
      type="button"
      aria-pressed={view === value}
      className="lgv-btn"
      style={
        view === value
          ? { background: "var(--accent-ink)", color: "var(--text-on-dark)", fontWeight: 600 }
          : undefined
      }
      onClick={() => setView(value)}
    >
      {t(key)}
    </button>
  );

  const title = dayTitle(locale, cursor);

  return (
    <div
      className="p-6 flex flex-col gap-4"
      data-testid="schedule-page"
      data-view={view}
      data-day={dayKey}
      data-shown-range={shown.range}
    >
      <div className="flex items-center gap-3 flex-wrap">
        <div className="flex gap-1">
          {switchButton("day", "schedule.dayView")}
          {switchButton("month", "schedule.monthView")}
        </div>
        <div className="flex gap-1">
          <button
            type="button"
            className="lgv-btn lgv-btn-ghost"
            aria-label={t("screen.previous")}
            onClick={() => step(-1)}
          >
            {t("schedule.prevDay")}
          </button>
          <button type="button" className="lgv-btn lgv-btn-ghost" onClick={() => setCursor(new Date())}>
            {t("schedule.today")}
          </button>
          <button
            type="button"
            className="lgv-btn lgv-btn-ghost"
            aria-label={t("screen.next")}
            onClick={() => step(1)}
          >
            {t("schedule.nextDay")}
          </button>
        </div>
        {view === "day" && (
          <input
            type="date"
            className="lgv-input"
            aria-label={t("schedule.dayView")}
            name="schedule-day"
            value={dayKey}
            onChange={(e) => {
              const picked = localDateOf(e.target.value);
              if (picked) setCursor(picked);
            }}
          />
        )}
        <div className="ml-auto flex gap-6">
          <Figure
            value={figures.upcoming}
            label={t("schedule.upcoming")}
            colour="var(--text-primary)"
            testId="figure-upcoming"
          />
          <Figure
            value={figures.overdue}
            label={t("schedule.overdue")}
            colour="var(--status-warn)"
            testId="figure-overdue"
          />
          <Figure
            value={figures.done}
            label={t("schedule.done")}
            colour="var(--status-success)"
            testId="figure-done"
          />
        </div>
      </div>
      {loaded.status === "loading" && <div className="text-sm">{t("common.loading")}</div>}
      {loaded.status === "failed" && (
        <Notice tone="danger" className="p-2">
          {failureText(loaded.error, "Error")}
        </Notice>
      )}
      {actionError && (
        <Notice tone="danger" className="p-2">
          {actionError}
        </Notice>
      )}
      {view === "day" ? (
        <ScheduleDayView
          sessions={list}
          dayKey={dayKey}
          todayKey={todayKey}
          title={title}
          onOpen={setOpen}
          onToggle={(s) => void toggle(s)}
        />
      ) : (
        <ScheduleMonthView
          sessions={list}
          year={cursor.getFullYear()}
          month={cursor.getMonth() + 1}
          todayKey={todayKey}
          onOpen={setOpen}
          onPickDay={(key) => {
            const picked = localDateOf(key);
            if (picked) setCursor(picked);
            setView("day");
          }}
        />
      )}
      {open && (
        <RescheduleDialog
          session={open}
          loaded={list}
          onClose={() => setOpen(null)}
          onDone={() => {
            setOpen(null);
            loaded.reload();
            refreshDirectory();
          }}
        />
      )}
    </div>
  );
}
