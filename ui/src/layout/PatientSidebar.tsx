import { useEffect, useMemo, useState } from "react";
import { Link, useLocation, useSearchParams } from "react-router";
import { useI18n } from "../i18n";
import { Avatar } from "./Avatar";
import { ChevronLeftIcon, ChevronRightIcon } from "./icons";
import { addDays } from "../lib/dates";
import { patientPath } from "../lib/paths";
import { usePatientDirectory } from "./patientDirectory";
import {
  SIDEBAR_KEY,
  filterPatients,
  highlightedPatient,
  nextSessionDates,
  storedCollapsed,
} from "./sidebarRules";
import { useWindowedRows } from "./useWindowedRows";

const ROW_HEIGHT = 44;
// A patient's next date is the earliest open session within this many days after today.
const SESSION_DAYS = 30;

export function PatientSidebar() {
  const { t } = useI18n();
  const { pathname } = useLocation();
  const [search] = useSearchParams();
  // Loaded again on each path change (not on a query change); failures keep what was shown before.
  const { patients, sessions, today } = usePatientDirectory(SESSION_DAYS, pathname);
  const nextDates = useMemo(() => {
    const end = addDays(today, SESSION_DAYS);
    return nextSessionDates(sessions.filter((s) => s.scheduled_date <= end));
  }, [sessions, today]);
  const [filter, setFilter] = useState("");
  const [collapsed, setCollapsed] = useState(storedCollapsed);

  useEffect(() => {
    try {
      localStorage.setItem(SIDEBAR_KEY, collapsed ? "1" : "0");
    } catch {
      // Without storage the state lasts for this run only.
    }
  }, [collapsed]);

  const shown = filterPatients(patients, filter);
  const rows = useWindowedRows(shown.length, ROW_HEIGHT);
  const highlighted = highlightedPatient(pathname, search);
  const frame = {
    background: "var(--bg-card)",
    borderRight: "1px solid var(--border-hairline)",
  };

  if (collapsed) {
    return (
      <aside
        className="flex flex-col items-center shrink-0 py-2 gap-2 overflow-y-auto"
        style={{ ...frame, width: 48 }}
        data-testid="patient-sidebar"
      >
        <button
          type="button"
          title={t("sidebar.expand")}
          aria-label={t("sidebar.expand")}
          className="flex items-center justify-center rounded-md hover:bg-[var(--bg-sunk)]"
          style={{ width: 36, height: 36, color: "var(--text-secondary)" }}
          onClick={() => setCollapsed(false)}
        >
          <ChevronRightIcon size={16} />
        </button>
        <div style={{ width: 28, borderTop: "1px solid var(--border-hairline)" }} />
        {shown.slice(0, 20).map((p) => (
          <Link key={p.id} to={patientPath(p.id)} title={p.name}>
            <Avatar gender={p.gender} name={p.name} size={36} />
          </Link>
        ))}
      </aside>
    );
  }

  return (
    <aside
      className="flex flex-col shrink-0 min-h-0"
      style={{ ...frame, width: 240 }}
      data-testid="patient-sidebar"
    >
      <div className="flex items-center justify-between px-3 pt-3 pb-2">
        <span className="lgv-label">{t("sidebar.patientList")}</span>
        <button
          type="button"
          title={t("sidebar.collapse")}
          aria-label={t("sidebar.collapse")}
          className="flex items-center justify-center rounded hover:bg-[var(--bg-sunk)]"
          style={{ width: 24, height: 24, color: "var(--text-secondary)" }}
          onClick={() => setCollapsed(true)}
        >
          <ChevronLeftIcon size={14} />
        </button>
      </div>
      <div className="px-3 pb-2">
        <input
          className="lgv-input"
          style={{ fontSize: "0.8125rem", padding: "0.375rem 0.625rem" }}
          placeholder={t("patients.searchPlaceholder")}
          value={filter}
          onChange={(e) => setFilter(e.target.value)}
        />
      </div>
      <div ref={rows.ref} onScroll={rows.onScroll} className="flex-1 overflow-y-auto min-h-0 px-2 pb-2">
        {shown.length === 0 ? (
          <div className="text-center py-6" style={{ fontSize: "0.8125rem", color: "var(--text-muted)" }}>
            {patients.length === 0 ? t("sidebar.empty") : t("patients.noMatch")}
          </div>
        ) : (
          <div style={{ position: "relative", height: rows.totalHeight }}>
            <div style={{ position: "absolute", left: 0, right: 0, top: rows.offset }}>
              {shown.slice(rows.first, rows.last).map((p) => {
                const active = p.id === highlighted;
                const next = nextDates.get(p.id);
                return (
                  <Link
                    key={p.id}
                    to={patientPath(p.id)}
                    className="flex items-center gap-2 rounded-lg px-2 hover:bg-[var(--bg-sunk)]"
                    style={{ height: ROW_HEIGHT, background: active ? "var(--bg-sunk)" : undefined }}
                    aria-current={active ? "true" : undefined}
                  >
                    <Avatar gender={p.gender} name={p.name} size={28} />
                    <div className="min-w-0">
                      <div
                        className="truncate"
                        style={{
                          fontSize: "0.875rem",
                          lineHeight: "1.25rem",
                          fontWeight: active ? 600 : 500,
                          color: "var(--text-primary)",
                        }}
                      >
                        <bdi>{p.name}</bdi>
                      </div>
                      {next ? (
                        <div style={{ fontSize: 10, lineHeight: "14px", color: "var(--text-muted)" }}>
                          {next}
                        </div>
                      ) : null}
                    </div>
                  </Link>
                );
              })}
            </div>
          </div>
        )}
      </div>
      <Link
        to="/patients"
        className="block text-center py-2"
        style={{ background: "var(--bg-sunk)", color: "var(--text-secondary)", fontSize: "0.8125rem" }}
      >
        {t("sidebar.viewAll")}
      </Link>
    </aside>
  );
}
