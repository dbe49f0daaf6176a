// The record store: the application-data folder and the one mutex-guarded SQLite connection.
//
// Every operation takes the connection lock for its whole body and returns its value or a
// DbError whose `message` is the text for the user interface. "No row" is never an error for
// a read of one record (std::nullopt) or a list (empty vector); updates and deletes answer
// whether SQLite's change count is not zero, which for an UPDATE means the row exists.
//
// Results are returned by value: keep a Result in a local before iterating it, since
// `for (auto& p : db.list_patients().value())` iterates a destroyed temporary.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "db/error.hpp"
#include "db/records.hpp"
#include "db/row_view.hpp"

struct sqlite3;

namespace lgv::db {

inline constexpr const char* kDatabaseFileName = "lgv_patients.db";
inline constexpr int kSchemaVersion = 6;

struct OpenOptions {
  // The UTC date of the start-up backup pass; the system clock's UTC date when unset.
  std::optional<std::chrono::sys_days> utc_today{};
  // Where the "[backup] ..." lines go; std::cerr when null.
  std::ostream* log = nullptr;
  // How long a statement waits for another connection's lock before "database is locked".
  std::chrono::milliseconds busy_timeout{5000};
};

class Database {
 public:
  // Opens (creating when missing) "lgv_patients.db" in `data_dir`, which must exist: backs up
  // an existing file first, applies the base schema and migrates to version 6.
  static Result<std::unique_ptr<Database>> open(const std::filesystem::path& data_dir,
                                                const OpenOptions& options = {});

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::filesystem::path& data_dir() const { return data_dir_; }

  // ---- patients ----
  Result<std::vector<Patient>> list_patients();                // newest created_at first
  Result<Patient> create_patient(const PatientCreate& input);  // the record built in memory
  Result<std::optional<Patient>> get_patient(const std::string& id);
  // Writes only present fields (empty text included); all absent -> false, nothing runs.
  Result<bool> update_patient(const std::string& id, const PatientUpdate& input);
  // Deletes sessions, plans, visits, then the patient (no transaction); true when the patient
  // row was deleted.
  Result<bool> delete_patient(const std::string& id);
  Result<std::int64_t> get_patient_count();

  // ---- visits ----
  Result<std::vector<Visit>> list_visits(const std::string& patient_id);  // newest created_at first
  Result<std::optional<Visit>> get_visit(const std::string& id);
  Result<Visit> create_visit(const VisitCreate& input);  // the record built in memory
  Result<bool> delete_visit(const std::string& id);
  Result<bool> save_diagnosis_to_visit(const std::string& visit_id, const std::string& diagnosis);
  Result<bool> save_treatment_plan_snapshot(const std::string& visit_id, const std::string& treatment);
  // Absent fields keep the stored column; a present value (empty text included) replaces it.
  Result<bool> update_visit_billing(const std::string& visit_id, const VisitBillingUpdate& input);

  // ---- treatment plans ----
  // Supersedes the patient's active plans, stores the plan and generates its whole schedule in
  // one transaction. Fails with the date parser's message for a bad started_on, or a plan_limit
  // error for a plan too long or too dense, before anything is written. Answers the plan built
  // in memory (cadences as received).
  Result<TreatmentPlan> create_treatment_plan(const TreatmentPlanCreate& input);
  // Absent formula_json / acupoints_json / notes clear the column, absent cadences keep it;
  // session_time / session_duration_min (when present) change the plan's open acupuncture
  // sessions dated today (local date) or later. Answers the plan read back; an unknown id fails
  // with "Query returned no rows".
  Result<TreatmentPlan> update_treatment_plan(const TreatmentPlanUpdate& input);
  Result<std::optional<TreatmentPlan>> get_active_plan(const std::string& patient_id);
  Result<std::vector<TreatmentPlan>> list_patient_plans(const std::string& patient_id);
  Result<bool> supersede_plan(const std::string& plan_id);

  // ---- plan sessions ----
  // Ordered by scheduled_date, scheduled_time (NULL first), kind.
  Result<std::vector<PlanSession>> list_plan_sessions(const std::string& plan_id);
  // Both ends included; only sessions whose patient row exists.
  Result<std::vector<ScheduledSession>> list_sessions_in_range(const std::string& start,
                                                               const std::string& end);
  // kind "acupuncture": time as given (NULL when absent), duration as given or 60; any other
  // kind: both NULL whatever was given. Answers the record built in memory.
  Result<PlanSession> add_plan_session(const std::string& plan_id, const std::string& patient_id,
                                       const std::string& kind, const std::string& scheduled_date,
                                       const OptText& scheduled_time, const OptInt& duration_min);
  // Writes all three columns: an absent time or duration clears it to NULL.
  Result<bool> reschedule_session(const std::string& session_id, const std::string& scheduled_date,
                                  const OptText& scheduled_time, const OptInt& duration_min);
  Result<bool> complete_session(const std::string& session_id);
  Result<bool> uncomplete_session(const std::string& session_id);
  Result<bool> delete_session(const std::string& session_id);

  // ---- clinic profile ----
  Result<std::optional<ClinicProfile>> get_clinic_profile();  // nullopt before the first save
  // Writes all 17 fields: absent ones become NULL. Answers the record built in memory.
  Result<ClinicProfile> upsert_clinic_profile(const ClinicProfileUpdate& input);

  // ---- the long lists as they are read ----
  // The same rows as list_patients, list_visits, list_patient_plans, list_plan_sessions and
  // list_sessions_in_range, in the same order, handed to `each` as they are stepped (columns in the
  // record's field order) for a caller that writes each row out at once; the first failing column or
  // sink ends the list with that failure.
  Result<void> scan_patients(const RowSink& each);
  Result<void> scan_visits(const std::string& patient_id, const RowSink& each);
  Result<void> scan_patient_plans(const std::string& patient_id, const RowSink& each);
  Result<void> scan_plan_sessions(const std::string& plan_id, const RowSink& each);
  Result<void> scan_sessions_in_range(const std::string& start, const std::string& end, const RowSink& each);
  // How many rows the two session scans will hand out, at most (an index count, for sizing a buffer).
  Result<std::int64_t> count_plan_sessions(const std::string& plan_id);
  Result<std::int64_t> count_sessions_in_range(const std::string& start, const std::string& end);

  // ---- for the file store ----
  // The stored insurance-card file name of a patient: the insurance_card_front column when
  // `side` is exactly "front", else insurance_card_back. nullopt for NULL; an unknown patient
  // fails with "Query returned no rows".
  Result<std::optional<std::string>> get_insurance_card_name(const std::string& patient_id,
                                                             const std::string& side);

 private:
  Database(std::filesystem::path data_dir, sqlite3* conn);

  std::filesystem::path data_dir_;
  std::mutex mutex_;
  sqlite3* conn_ = nullptr;
};

}  // namespace lgv::db
