#include <array>
#include <mutex>

#include "db/database.hpp"
#include "db/ids.hpp"
#include "db/query.hpp"
#include "db/row_mapping.hpp"

namespace lgv::db {
namespace {

using detail::Statement;

constexpr std::string_view kPatientSelect =
    "SELECT id, name, first_name, last_name, dob, gender, constitution, allergies, notes, "
    "insurance_id, insurance_policy, insurance_group, insurance_plan_id, phone, email, address, "
    "medical_history, emergency_contact, insurance_card_front, insurance_card_back, created_at ";

std::string patient_query(std::string_view tail) {
  std::string sql(kPatientSelect);
  sql += tail;
  return sql;
}

}  // namespace

Result<std::vector<Patient>> Database::list_patients() {
  std::lock_guard lock(mutex_);
  auto stmt = Statement::prepare(conn_, patient_query("FROM patients ORDER BY created_at DESC"));
  if (!stmt) return std::unexpected(std::move(stmt.error()));
  return detail::collect(*stmt, detail::row_to_patient);
}

Result<Patient> Database::create_patient(const PatientCreate& in) {
  Patient p{new_record_id(),
            in.name,
            in.first_name,
            in.last_name,
            in.dob,
            in.gender,
            in.constitution,
            in.allergies,
            in.notes,
            in.insurance_id,
            in.insurance_policy,
            in.insurance_group,
            in.insurance_plan_id,
            in.phone,
            in.email,
            in.address,
            in.medical_history,
            in.emergency_contact,
            in.insurance_card_front,
            in.insurance_card_back,
            now_timestamp()};

  std::lock_guard lock(mutex_);
  auto stmt = Statement::prepare(
      conn_,
      "INSERT INTO patients (id, name, first_name, last_name, dob, gender, constitution, "
      "allergies, notes, insurance_id, insurance_policy, insurance_group, insurance_plan_id, "
      "phone, email, address, medical_history, emergency_contact, insurance_card_front, "
      "insurance_card_back, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
      "?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21)");
  if (!stmt) return std::unexpected(std::move(stmt.error()));
  LGV_TRY(detail::bind_all(*stmt, p.id, p.name, p.first_name, p.last_name, p.dob, p.gender, p.constitution,
                           p.allergies, p.notes, p.insurance_id, p.insurance_policy, p.insurance_group,
                           p.insurance_plan_id, p.phone, p.email, p.address, p.medical_history,
                           p.emergency_contact, p.insurance_card_front, p.insurance_card_back, p.created_at));
  LGV_TRY(stmt->run());
  return p;
}

Result<std::optional<Patient>> Database::get_patient(const std::string& id) {
  std::lock_guard lock(mutex_);
  auto stmt = Statement::prepare(conn_, patient_query("FROM patients WHERE id = ?1"));
  if (!stmt) return std::unexpected(std::move(stmt.error()));
  LGV_TRY(detail::bind_all(*stmt, id));
  return detail::first_row(*stmt, detail::row_to_patient);
}

Result<bool> Database::update_patient(const std::string& id, const PatientUpdate& in) {
  std::lock_guard lock(mutex_);
  const std::array<std::pair<const char*, const OptText*>, 19> fields{{
      {"name", &in.name},
      {"first_name", &in.first_name},
      {"last_name", &in.last_name},
      {"dob", &in.dob},
      {"gender", &in.gender},
      {"constitution", &in.constitution},
      {"allergies", &in.allergies},
      {"notes", &in.notes},
      {"insurance_id", &in.insurance_id},
      {"insurance_policy", &in.insurance_policy},
      {"insurance_group", &in.insurance_group},
      {"insurance_plan_id", &in.insurance_plan_id},
      {"phone", &in.phone},
      {"email", &in.email},
      {"address", &in.address},
      {"medical_history", &in.medical_history},
      {"emergency_contact", &in.emergency_contact},
      {"insurance_card_front", &in.insurance_card_front},
      {"insurance_card_back", &in.insurance_card_back},
  }};
  // Only fixed column names are joined into the statement; every value is bound.
  std::string assignments;
  std::vector<const std::string*> values;
  for (const auto& [column, value] : fields) {
    if (!value->has_value()) continue;
    if (!assignments.empty()) assignments += ", ";
    assignments += column;
    assignments += " = ?";
    values.push_back(&**value);
  }
  if (values.empty()) return false;
  values.push_back(&id);

  auto stmt = Statement::prepare(conn_, "UPDATE patients SET " + assignments + " WHERE id = ?");
  if (!stmt) return std::unexpected(std::move(stmt.error()));
  for (std::size_t i = 0; i < values.size(); ++i) {
    LGV_TRY(stmt->bind(static_cast<int>(i + 1), *values[i]));
  }
  LGV_TRY(stmt->run());
  return stmt->changes() != 0;
}

Result<bool> Database::delete_patient(const std::string& id) {
  std::lock_guard lock(mutex_);
  // Children before parents; deliberately no transaction.
  for (const char* sql :
       {"DELETE FROM plan_sessions WHERE patient_id = ?1",
        "DELETE FROM treatment_plans WHERE patient_id = ?1", "DELETE FROM visits WHERE patient_id = ?1"}) {
    LGV_TRY(detail::run_changes(conn_, sql, id));
  }
  return detail::run_changes(conn_, "DELETE FROM patients WHERE id = ?1", id);
}

Result<std::int64_t> Database::get_patient_count() {
  std::lock_guard lock(mutex_);
  auto stmt = Statement::prepare(conn_, "SELECT COUNT(*) FROM patients");
  if (!stmt) return std::unexpected(std::move(stmt.error()));
  auto row = stmt->step();
  if (!row) return std::unexpected(std::move(row.error()));
  if (!*row) return std::unexpected(DbError::no_rows());
  return stmt->int64(0);
}

Result<std::optional<std::string>> Database::get_insurance_card_name(const std::string& patient_id,
                                                                     const std::string& side) {
  std::lock_guard lock(mutex_);
  const char* sql = side == "front" ? "SELECT insurance_card_front FROM patients WHERE id = ?1"
                                    : "SELECT insurance_card_back FROM patients WHERE id = ?1";
  auto stmt = Statement::prepare(conn_, sql);
  if (!stmt) return std::unexpected(std::move(stmt.error()));
  LGV_TRY(detail::bind_all(*stmt, patient_id));
  auto row = stmt->step();
  if (!row) return std::unexpected(std::move(row.error()));
  if (!*row) return std::unexpected(DbError::no_rows());
  return stmt->opt_text(0);
}

}  // namespace lgv::db
