/*
 * Keeps the clinic profile as one row with id 'default'. Reading selects that row or nothing.
 * Writing is one upsert that sets every other column, and both run under the database mutex.
 */
#include <mutex>

#include "db/database.hpp"
#include "db/ids.hpp"
#include "db/query.hpp"
#include "db/record_sql.hpp"

namespace lgv::db {

using detail::Statement;

Result<std::optional<ClinicProfile>> Database::get_clinic_profile() {
  std::lock_guard lock(mutex_);
  // The statement text is built once per process; static initialization is thread-safe in C++.
  static const std::string sql =
      "SELECT " + detail::column_list<ClinicProfile>() + " FROM clinic_profile WHERE id = 'default'";
  return detail::query_one<ClinicProfile>(conn_, sql);
}

Result<ClinicProfile> Database::upsert_clinic_profile(const ClinicProfileUpdate& in) {
  ClinicProfile c;
  copy_same_named(in, c);
  // Fields are filled before the lock is taken, so the lock covers only the database work.
  c.id = "default";
  c.updated_at = now_timestamp();

  std::lock_guard lock(mutex_);
  // The one row keeps the id "default"; every other column is written, an absent field as NULL.
  static const std::string sql = detail::insert_sql<ClinicProfile>("clinic_profile", {{"id", "'default'"}}) +
                                 " ON CONFLICT(id) DO UPDATE SET " +
                                 detail::assignment_list<ClinicProfile>(1, {"id"});
  LGV_ASSIGN_OR_RETURN(auto stmt, Statement::prepare(conn_, sql));
  // Binding skips id, which the statement writes as the literal 'default'.
  LGV_TRY(detail::bind_fields(stmt, c, 1, {"id"}));
  LGV_TRY(stmt.run());
  // Returns the values written, including the fresh updated_at, without reading the row back.
  return c;
}

}  // namespace lgv::db
