/*
 * Reads and changes the session rows of treatment plans through Database. Each method holds mutex_
 * for its whole call, so statements on conn_ from different threads do not interleave. Listing
 * comes in two forms over the same SQL: the list_ methods build records, and the scan_ methods
 * hand each row to a RowSink while the lock is still held.
 */
#include <mutex>

#include "db/database.hpp"
#include "db/ids.hpp"
#include "db/query.hpp"
#include "db/record_sql.hpp"
#include "db/schedule.hpp"

namespace lgv::db {

using detail::Statement;

namespace {

// Built once on first use, with the column list generated from PlanSession. Dates and times are
// compared as text, and SQLite sorts NULL times first within a day.
const std::string& plan_sessions_sql() {
  static const std::string sql = "SELECT " + detail::column_list<PlanSession>() +
                                 " FROM plan_sessions WHERE plan_id = ?1 "
                                 "ORDER BY scheduled_date, scheduled_time, kind";
  return sql;
}

// The inner join drops sessions whose patient row is missing. Both range ends are inclusive, so
// start equal to end lists one day.
const std::string& range_sql() {
  static const std::string sql = "SELECT " + detail::column_list<ScheduledSession>() +
                                 " FROM plan_sessions s "
                                 "JOIN patients p ON p.id = s.patient_id "
                                 "WHERE s.scheduled_date >= ?1 AND s.scheduled_date <= ?2 "
                                 "ORDER BY s.scheduled_date, s.scheduled_time, s.kind";
  return sql;
}

}  // namespace

Result<std::vector<PlanSession>> Database::list_plan_sessions(const std::string& plan_id) {
  std::lock_guard lock(mutex_);
  return detail::query_all<PlanSession>(conn_, plan_sessions_sql(), plan_id);
}

Result<void> Database::scan_plan_sessions(const std::string& plan_id, const RowSink& each) {
  std::lock_guard lock(mutex_);
  return detail::query_rows(each, conn_, plan_sessions_sql(), plan_id);
}

Result<std::vector<ScheduledSession>> Database::list_sessions_in_range(const std::string& start,
                                                                       const std::string& end) {
  std::lock_guard lock(mutex_);
  return detail::query_all<ScheduledSession>(conn_, range_sql(), start, end);
}

Result<void> Database::scan_sessions_in_range(const std::string& start, const std::string& end,
                                              const RowSink& each) {
  std::lock_guard lock(mutex_);
  return detail::query_rows(each, conn_, range_sql(), start, end);
}

Result<std::int64_t> Database::count_plan_sessions(const std::string& plan_id) {
  std::lock_guard lock(mutex_);
  return detail::query_int64(conn_, "SELECT COUNT(*) FROM plan_sessions WHERE plan_id = ?1", plan_id);
}

// Without the join to patients: a session whose patient is gone is counted, never missed.
Result<std::int64_t> Database::count_sessions_in_range(const std::string& start, const std::string& end) {
  std::lock_guard lock(mutex_);
  return detail::query_int64(conn_,
                             "SELECT COUNT(*) FROM plan_sessions WHERE scheduled_date >= ?1 AND "
                             "scheduled_date <= ?2",
                             start, end);
}

Result<PlanSession> Database::add_plan_session(const std::string& plan_id, const std::string& patient_id,
                                               const std::string& kind, const std::string& scheduled_date,
                                               const OptText& scheduled_time, const OptInt& duration_min) {
  // Only acupuncture sessions take a time and a length, and the length defaults to
  // kDefaultSessionMinutes when none is given. Every other kind ignores both arguments and keeps
  // them NULL.
  PlanSession s{new_record_id(), plan_id, patient_id, kind, scheduled_date, {}, {}, {}, {}};
  if (kind == "acupuncture") {
    s.scheduled_time = scheduled_time;
    s.duration_min = duration_min.value_or(kDefaultSessionMinutes);
  }

  std::lock_guard lock(mutex_);
  // A new session is open and has no notes yet.
  static const std::string sql =
      detail::insert_sql<PlanSession>("plan_sessions", {}, {"completed_at", "notes"});
  // The same two columns are left out of both the insert text and the binding.
  LGV_ASSIGN_OR_RETURN(auto stmt, Statement::prepare(conn_, sql));
  LGV_TRY(detail::bind_fields(stmt, s, 1, {"completed_at", "notes"}));
  LGV_TRY(stmt.run());
  // The returned record is the one built here, not one read back, so completed_at and notes are
  // empty.
  return s;
}

Result<bool> Database::reschedule_session(const std::string& session_id, const std::string& scheduled_date,
                                          const OptText& scheduled_time, const OptInt& duration_min) {
  std::lock_guard lock(mutex_);
  // A missing time or length binds NULL; unlike add_plan_session, no default length is filled in.
  return detail::run_changes(conn_,
                             "UPDATE plan_sessions SET scheduled_date = ?1, scheduled_time = ?2, "
                             "duration_min = ?3 WHERE id = ?4",
                             scheduled_date, scheduled_time, duration_min, session_id);
}

Result<bool> Database::complete_session(const std::string& session_id) {
  std::lock_guard lock(mutex_);
  // Overwrites any earlier completion time, so completing twice keeps only the later timestamp.
  return detail::run_changes(conn_, "UPDATE plan_sessions SET completed_at = ?1 WHERE id = ?2",
                             now_timestamp(), session_id);
}

Result<bool> Database::uncomplete_session(const std::string& session_id) {
  std::lock_guard lock(mutex_);
  return detail::run_changes(conn_, "UPDATE plan_sessions SET completed_at = NULL WHERE id = ?1", session_id);
}

Result<bool> Database::delete_session(const std::string& session_id) {
  std::lock_guard lock(mutex_);
  return detail::run_changes(conn_, "DELETE FROM plan_sessions WHERE id = ?1", session_id);
}

}  // namespace lgv::db
