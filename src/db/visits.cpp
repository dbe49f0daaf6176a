/*
 * Reads and writes rows of the visits table for Database, each method holding the connection mutex
 * while its statement is prepared and run. Column and parameter lists come from the records' field
 * lists, so each SQL text is built once in a function-local static and reused on later calls.
 * Listing and scanning share one query, ordered newest first, and the update methods report
 * whether any row was touched.
 */
#include <mutex>

#include "db/database.hpp"
#include "db/ids.hpp"
#include "db/query.hpp"
#include "db/record_sql.hpp"

namespace lgv::db {
namespace {

using detail::Statement;

// The tail is appended directly after the table name, so it must begin with a space.
std::string visit_query(std::string_view tail) {
  return "SELECT " + detail::column_list<Visit>() + " FROM visits" + std::string(tail);
}

const std::string& list_sql() {
  // Built on the first call and shared by list_visits and scan_visits; ?1 is the patient id.
  static const std::string sql = visit_query(" WHERE patient_id = ?1 ORDER BY created_at DESC");
  return sql;
}

}  // namespace

Result<std::vector<Visit>> Database::list_visits(const std::string& patient_id) {
  std::lock_guard lock(mutex_);
  return detail::query_all<Visit>(conn_, list_sql(), patient_id);
}

Result<void> Database::scan_visits(const std::string& patient_id, const RowSink& each) {
  std::lock_guard lock(mutex_);
  return detail::query_rows(each, conn_, list_sql(), patient_id);
}

Result<std::optional<Visit>> Database::get_visit(const std::string& id) {
  std::lock_guard lock(mutex_);
  static const std::string sql = visit_query(" WHERE id = ?1");
  return detail::query_one<Visit>(conn_, sql, id);
}

Result<Visit> Database::create_visit(const VisitCreate& in) {
  // The record, its new id and its time stamp are made before the lock is taken, so the mutex is
  // held only for the statement.
  Visit v;
  copy_same_named(in, v);
  v.id = new_record_id();
  v.created_at = now_timestamp();

  std::lock_guard lock(mutex_);
  // The id, the given fields, the time stamp; every other column starts NULL.
  static const std::string sql = "INSERT INTO visits (id, " + detail::column_list<VisitCreate>() +
                                 ", created_at) VALUES (" +
                                 detail::parameter_list(1, field_count<VisitCreate> + 2) + ")";
  LGV_ASSIGN_OR_RETURN(auto stmt, Statement::prepare(conn_, sql));
  LGV_TRY(stmt.bind(1, v.id));
  // With N create fields the statement has N + 2 parameters: ?1 is the id, ?2 to ?N+1 are the
  // fields, and the returned index, N + 2, is used for created_at.
  LGV_ASSIGN_OR_RETURN(const int next, detail::bind_fields(stmt, in, 2));
  LGV_TRY(stmt.bind(next, v.created_at));
  LGV_TRY(stmt.run());
  return v;
}

Result<bool> Database::delete_visit(const std::string& id) {
  std::lock_guard lock(mutex_);
  return detail::run_changes(conn_, "DELETE FROM visits WHERE id = ?1", id);
}

Result<bool> Database::save_diagnosis_to_visit(const std::string& visit_id, const std::string& diagnosis) {
  std::lock_guard lock(mutex_);
  return detail::run_changes(conn_, "UPDATE visits SET diagnosis = ?1 WHERE id = ?2", diagnosis, visit_id);
}

Result<bool> Database::save_treatment_plan_snapshot(const std::string& visit_id,
                                                    const std::string& treatment) {
  std::lock_guard lock(mutex_);
  return detail::run_changes(conn_, "UPDATE visits SET treatment_plan = ?1 WHERE id = ?2", treatment,
                             visit_id);
}

Result<bool> Database::update_visit_billing(const std::string& visit_id, const VisitBillingUpdate& in) {
  std::lock_guard lock(mutex_);
  // The billing fields take ?1 to ?N in order, so the id comes one past them; with three fields
  // the clause reads WHERE id = ?4.
  constexpr int kIdParameter = field_count<VisitBillingUpdate> + 1;
  static const std::string sql = "UPDATE visits SET " + detail::keep_absent_list<VisitBillingUpdate>(1) +
                                 " WHERE id = ?" + std::to_string(kIdParameter);
  LGV_ASSIGN_OR_RETURN(auto stmt, Statement::prepare(conn_, sql));
  LGV_TRY(detail::bind_fields(stmt, in));
  LGV_TRY(stmt.bind(kIdParameter, visit_id));
  LGV_TRY(stmt.run());
  // False when no row has the given id; that is an answer, not an error.
  return stmt.changes() != 0;
}

}  // namespace lgv::db
