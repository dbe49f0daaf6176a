/*
 * Stores treatment plans and their generated sessions. Creation parses the start date and builds
 * the schedule in memory before locking, then in one transaction supersedes the patient's active
 * plans, inserts the plan and inserts one session row per scheduled date. An update rewrites the
 * plan row, optionally adjusts open future acupuncture sessions, and reads the plan back.
 */
#include <mutex>

#include "db/database.hpp"
#include "db/dates.hpp"
#include "db/ids.hpp"
#include "db/query.hpp"
#include "db/record_sql.hpp"
#include "db/schedule.hpp"

namespace lgv::db {
namespace {

using detail::Statement;

std::string plan_query(std::string_view tail) {
  return "SELECT " + detail::column_list<TreatmentPlan>() + " " + std::string(tail);
}

const std::string& list_sql() {
  static const std::string sql =
      plan_query("FROM treatment_plans WHERE patient_id = ?1 ORDER BY created_at DESC");
  return sql;
}

// The generated sessions of a new plan: open, without notes, of one fixed kind.
const std::string& session_insert_sql(bool acupuncture) {
  // kind is an SQL literal and the listed columns are left out, so the bind positions 1 to 6 used
  // in create_treatment_plan depend on the order of the remaining PlanSession fields.
  static const std::string acupuncture_sql = detail::insert_sql<PlanSession>(
      "plan_sessions", {{"kind", "'acupuncture'"}}, {"completed_at", "notes"});
  static const std::string refill_sql =
      detail::insert_sql<PlanSession>("plan_sessions", {{"kind", "'herb_refill'"}},
                                      {"scheduled_time", "duration_min", "completed_at", "notes"});
  return acupuncture ? acupuncture_sql : refill_sql;
}

}  // namespace

Result<TreatmentPlan> Database::create_treatment_plan(const TreatmentPlanCreate& in) {
  TreatmentPlan plan;
  copy_same_named(in, plan);
  plan.id = new_record_id();
  plan.status = "active";
  plan.created_at = now_timestamp();
  const auto start = parse_date(in.started_on);
  if (!start) return std::unexpected(DbError::of(DbErrorKind::date_parse, start.error()));
  // Both failures return before the lock is taken, so nothing is written; herb refill dates are
  // generated only when formula_json is present.
  LGV_ASSIGN_OR_RETURN(const Schedule schedule,
                       build_schedule({.start = *start,
                                       .weeks = in.weeks,
                                       .acupuncture_cadence = in.acupuncture_cadence,
                                       .herb_cadence_days = in.herb_cadence_days,
                                       .herb_refills = json_present(in.formula_json)}));
  plan.ends_on = format_date(schedule.end);
  // Every generated acupuncture session gets this same time and duration.
  const std::string session_time = in.visit_time.value_or(std::string(kDefaultSessionTime));
  const std::int32_t session_minutes = in.visit_duration_min.value_or(kDefaultSessionMinutes);

  std::lock_guard lock(mutex_);
  LGV_ASSIGN_OR_RETURN(auto tx, detail::Transaction::begin(conn_));

  // Runs before the insert, so it cannot also mark the new plan superseded; its change count is
  // not used.
  LGV_TRY(detail::run_changes(
      conn_,
      "UPDATE treatment_plans SET status = 'superseded' WHERE patient_id = ?1 AND status = "
      "'active'",
      plan.patient_id));
  {
    static const std::string sql =
        detail::insert_sql<TreatmentPlan>("treatment_plans", {{"status", "'active'"}});
    LGV_ASSIGN_OR_RETURN(auto insert, Statement::prepare(conn_, sql));
    // status is fixed by the literal in the statement, so it is skipped among the binds.
    LGV_TRY(detail::bind_fields(insert, plan, 1, {"status"}));
    LGV_TRY(insert.run());
  }

  // One INSERT per session; each statement is prepared once for this call and rebound per row.
  if (!schedule.acupuncture.empty()) {
    LGV_ASSIGN_OR_RETURN(auto insert, Statement::prepare(conn_, session_insert_sql(true)));
    LGV_TRY(insert.bind(2, plan.id));
    LGV_TRY(insert.bind(3, plan.patient_id));
    LGV_TRY(insert.bind(5, session_time));
    LGV_TRY(insert.bind(6, session_minutes));
    for (DayNumber date : schedule.acupuncture) {
      // Resetting a statement keeps its bindings in SQLite, so only the id and the date are
      // rebound; positions 2, 3, 5 and 6 stay as bound above.
      insert.reset();
      LGV_TRY(insert.bind(1, new_record_id()));
      LGV_TRY(insert.bind(4, format_date(date)));
      LGV_TRY(insert.run());
    }
  }
  if (!schedule.herb_refills.empty()) {
    LGV_ASSIGN_OR_RETURN(auto insert, Statement::prepare(conn_, session_insert_sql(false)));
    LGV_TRY(insert.bind(2, plan.id));
    LGV_TRY(insert.bind(3, plan.patient_id));
    for (DayNumber date : schedule.herb_refills) {
      insert.reset();
      LGV_TRY(insert.bind(1, new_record_id()));
      LGV_TRY(insert.bind(4, format_date(date)));
      LGV_TRY(insert.run());
    }
  }

  LGV_TRY(tx.commit());
  return plan;
}

Result<TreatmentPlan> Database::update_treatment_plan(const TreatmentPlanUpdate& in) {
  // An unknown id changes no row in either UPDATE; it surfaces only when the read-back, after the
  // commit, finds nothing.
  const std::string id = in.id;
  std::lock_guard lock(mutex_);
  LGV_ASSIGN_OR_RETURN(auto tx, detail::Transaction::begin(conn_));

  LGV_TRY(detail::run_changes(conn_,
                              "UPDATE treatment_plans SET formula_json = ?1, acupoints_json = ?2, "
                              "acupuncture_cadence = COALESCE(?3, acupuncture_cadence), "
                              "herb_cadence_days = COALESCE(?4, herb_cadence_days), notes = ?5 WHERE id = ?6",
                              in.formula_json, in.acupoints_json, in.acupuncture_cadence,
                              in.herb_cadence_days, in.notes, id));
  if (in.session_time || in.session_duration_min) {
    // COALESCE keeps whichever of time and duration is absent. Dates compare as text, which orders
    // correctly for zero-padded "%Y-%m-%d", and today is the local date, not UTC.
    LGV_TRY(detail::run_changes(
        conn_,
        "UPDATE plan_sessions SET scheduled_time = COALESCE(?1, scheduled_time), "
        "duration_min = COALESCE(?2, duration_min) WHERE plan_id = ?3 AND kind = 'acupuncture' "
        "AND completed_at IS NULL AND scheduled_date >= ?4",
        in.session_time, in.session_duration_min, id, local_today()));
  }
  LGV_TRY(tx.commit());

  static const std::string sql = plan_query("FROM treatment_plans WHERE id = ?1");
  LGV_ASSIGN_OR_RETURN(auto plan, detail::query_one<TreatmentPlan>(conn_, sql, id));
  if (!plan) return std::unexpected(DbError::no_rows());
  return std::move(*plan);
}

Result<std::optional<TreatmentPlan>> Database::get_active_plan(const std::string& patient_id) {
  std::lock_guard lock(mutex_);
  // If more than one plan is active, the newest by created_at is answered.
  static const std::string sql = plan_query(
      "FROM treatment_plans WHERE patient_id = ?1 AND status = 'active' ORDER BY created_at DESC LIMIT 1");
  return detail::query_one<TreatmentPlan>(conn_, sql, patient_id);
}

Result<std::vector<TreatmentPlan>> Database::list_patient_plans(const std::string& patient_id) {
  std::lock_guard lock(mutex_);
  return detail::query_all<TreatmentPlan>(conn_, list_sql(), patient_id);
}

Result<void> Database::scan_patient_plans(const std::string& patient_id, const RowSink& each) {
  std::lock_guard lock(mutex_);
  return detail::query_rows(each, conn_, list_sql(), patient_id);
}

Result<bool> Database::supersede_plan(const std::string& plan_id) {
  std::lock_guard lock(mutex_);
  return detail::run_changes(conn_, "UPDATE treatment_plans SET status = 'superseded' WHERE id = ?1",
                             plan_id);
}

}  // namespace lgv::db
