/*
 * Reads and writes patient rows over the shared connection, each method holding the lock for its
 * whole body. SELECT and INSERT texts come from the Patient field table and are built once, on
 * first use, so columns follow the record's field order; only update_patient assembles its
 * statement per call.
 */
#include <mutex>

#include "db/database.hpp"
#include "db/ids.hpp"
#include "db/query.hpp"
#include "db/record_sql.hpp"

namespace lgv::db {
namespace {

using detail::Statement;

std::string patient_query(std::string_view tail) {
  return "SELECT " + detail::column_list<Patient>() + " " + std::string(tail);
}

constexpr std::string_view kCountSql = "SELECT COUNT(*) FROM patients";

const std::string& list_sql() {
  static const std::string sql = patient_query("FROM patients ORDER BY created_at DESC");
  return sql;
}

}  // namespace

Result<std::vector<Patient>> Database::list_patients() {
  std::lock_guard lock(mutex_);
  // Counting reads no record: the vector is then made once at its size, even in a fresh process.
  LGV_ASSIGN_OR_RETURN(const auto count, detail::query_int64(conn_, kCountSql));
  // The count and the rows are read under the same lock, so no other call through this object can
  // change the table between the two queries.
  return detail::query_all_expecting<Patient>(static_cast<std::size_t>(count), conn_, list_sql());
}

Result<void> Database::scan_patients(const RowSink& each) {
  std::lock_guard lock(mutex_);
  return detail::query_rows(each, conn_, list_sql());
}

Result<Patient> Database::create_patient(const PatientCreate& in) {
  Patient p;
  // Create-form fields copy into the Patient fields of the same name; id and created_at are set
  // here, and the same record is bound, so the answer matches the inserted row.
  copy_same_named(in, p);
  p.id = new_record_id();
  p.created_at = now_timestamp();

  std::lock_guard lock(mutex_);
  static const std::string sql = detail::insert_sql<Patient>("patients");
  LGV_ASSIGN_OR_RETURN(auto stmt, Statement::prepare(conn_, sql));
  LGV_TRY(detail::bind_fields(stmt, p));
  LGV_TRY(stmt.run());
  return p;
}

Result<std::optional<Patient>> Database::get_patient(const std::string& id) {
  std::lock_guard lock(mutex_);
  static const std::string sql = patient_query("FROM patients WHERE id = ?1");
  return detail::query_one<Patient>(conn_, sql, id);
}

Result<bool> Database::update_patient(const std::string& id, const PatientUpdate& in) {
  std::lock_guard lock(mutex_);
  // Only fixed column names are joined into the statement; every value is bound.
  std::string assignments;
  // Pointers into `in` and `id`, which both outlive the statement within this call.
  std::vector<const std::string*> values;
  for_each_field<PatientUpdate>([&](const auto& f) {
    const OptText& value = in.*f.member;
    if (!value) return;
    if (!assignments.empty()) assignments += ", ";
    assignments += f.name;
    assignments += " = ?";
    values.push_back(&*value);
  });
  // With nothing to set, no statement is prepared, so even an unknown id answers false rather than
  // an error.
  if (values.empty()) return false;
  // Unnumbered "?" parameters count left to right, so id binds last: two present fields give "SET
  // a = ?, b = ? WHERE id = ?" with id at position 3.
  values.push_back(&id);

  LGV_ASSIGN_OR_RETURN(auto stmt,
                       Statement::prepare(conn_, "UPDATE patients SET " + assignments + " WHERE id = ?"));
  for (std::size_t i = 0; i < values.size(); ++i) {
    LGV_TRY(stmt.bind(static_cast<int>(i + 1), *values[i]));
  }
  LGV_TRY(stmt.run());
  return stmt.changes() != 0;
}

Result<bool> Database::delete_patient(const std::string& id) {
  std::lock_guard lock(mutex_);
  // Children before parents; deliberately no transaction.
  for (const char* sql :
       {"DELETE FROM plan_sessions WHERE patient_id = ?1",
        "DELETE FROM treatment_plans WHERE patient_id = ?1", "DELETE FROM visits WHERE patient_id = ?1"}) {
    LGV_TRY(detail::run_changes(conn_, sql, id));
  }
  // Only the patient row's change count decides the answer; a child delete that fails returns its
  // error here and leaves the earlier deletes in place.
  return detail::run_changes(conn_, "DELETE FROM patients WHERE id = ?1", id);
}

Result<std::int64_t> Database::get_patient_count() {
  std::lock_guard lock(mutex_);
  return detail::query_int64(conn_, kCountSql);
}

Result<std::optional<std::string>> Database::get_insurance_card_name(const std::string& patient_id,
                                                                     const std::string& side) {
  std::lock_guard lock(mutex_);
  // `side` only chooses between two fixed statements and never enters the SQL text.
  const char* sql = side == "front" ? "SELECT insurance_card_front FROM patients WHERE id = ?1"
                                    : "SELECT insurance_card_back FROM patients WHERE id = ?1";
  LGV_ASSIGN_OR_RETURN(auto stmt, Statement::prepare(conn_, sql));
  LGV_TRY(detail::bind_all(stmt, patient_id));
  LGV_ASSIGN_OR_RETURN(const bool row, stmt.step());
  if (!row) return std::unexpected(DbError::no_rows());
  return stmt.opt_text(0);
}

}  // namespace lgv::db
