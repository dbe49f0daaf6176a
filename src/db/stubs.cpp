#include "db/database.hpp"

namespace lgv::db {
namespace {
// A new DbError is built on each call. Its kind is sqlite, so a caller that branches on the kind
// alone cannot tell it apart from other errors of that kind.
DbError todo() { return DbError::of(DbErrorKind::sqlite, "not implemented yet"); }
}  // namespace

// Even the read methods, such as list_patients and get_patient, fail instead of returning an empty
// list or nullopt.
Result<std::vector<Patient>> Database::list_patients() { return std::unexpected(todo()); }
Result<Patient> Database::create_patient(const PatientCreate& /*input*/) { return std::unexpected(todo()); }
Result<std::optional<Patient>> Database::get_patient(const std::string& /*id*/) { return std::unexpected(todo()); }
Result<bool> Database::update_patient(const std::string& /*id*/, const PatientUpdate& /*input*/) { return std::unexpected(todo()); }
// Methods returning Result<bool> fail too, instead of answering false.
Result<bool> Database::delete_patient(const std::string& /*id*/) { return std::unexpected(todo()); }
Result<std::int64_t> Database::get_patient_count() { return std::unexpected(todo()); }
Result<std::vector<Visit>> Database::list_visits(const std::string& /*patient_id*/) { return std::unexpected(todo()); }
Result<std::optional<Visit>> Database::get_visit(const std::string& /*id*/) { return std::unexpected(todo()); }
Result<Visit> Database::create_visit(const VisitCreate& /*input*/) { return std::unexpected(todo()); }
Result<bool> Database::delete_visit(const std::string& /*id*/) { return std::unexpected(todo()); }
Result<bool> Database::save_diagnosis_to_visit(const std::string& /*visit_id*/, const std::string& /*diagnosis*/) { return std::unexpected(todo()); }
Result<bool> Database::save_treatment_plan_snapshot(const std::string& /*visit_id*/, const std::string& /*treatment*/) { return std::unexpected(todo()); }
Result<bool> Database::update_visit_billing(const std::string& /*visit_id*/, const VisitBillingUpdate& /*input*/) { return std::unexpected(todo()); }
// Plan creation returns the error before any schedule is built, so kMaxPlanWeeks and the other
// limits are not checked on this path.
Result<TreatmentPlan> Database::create_treatment_plan(const TreatmentPlanCreate& /*input*/) { return std::unexpected(todo()); }
Result<TreatmentPlan> Database::update_treatment_plan(const TreatmentPlanUpdate& /*input*/) { return std::unexpected(todo()); }
Result<std::optional<TreatmentPlan>> Database::get_active_plan(const std::string& /*patient_id*/) { return std::unexpected(todo()); }
Result<std::vector<TreatmentPlan>> Database::list_patient_plans(const std::string& /*patient_id*/) { return std::unexpected(todo()); }
Result<bool> Database::supersede_plan(const std::string& /*plan_id*/) { return std::unexpected(todo()); }
Result<std::vector<PlanSession>> Database::list_plan_sessions(const std::string& /*plan_id*/) { return std::unexpected(todo()); }
Result<std::vector<ScheduledSession>> Database::list_sessions_in_range(const std::string& /*start*/, const std::string& /*end*/) { return std::unexpected(todo()); }
Result<PlanSession> Database::add_plan_session(const std::string& /*plan_id*/, const std::string& /*patient_id*/, const std::string& /*kind*/, const std::string& /*scheduled_date*/, const OptText& /*scheduled_time*/, const OptInt& /*duration_min*/) { return std::unexpected(todo()); }
Result<bool> Database::reschedule_session(const std::string& /*session_id*/, const std::string& /*scheduled_date*/, const OptText& /*scheduled_time*/, const OptInt& /*duration_min*/) { return std::unexpected(todo()); }
// complete_session records no timestamp and uncomplete_session clears none; both only return the
// error.
Result<bool> Database::complete_session(const std::string& /*session_id*/) { return std::unexpected(todo()); }
Result<bool> Database::uncomplete_session(const std::string& /*session_id*/) { return std::unexpected(todo()); }
Result<bool> Database::delete_session(const std::string& /*session_id*/) { return std::unexpected(todo()); }
Result<std::optional<ClinicProfile>> Database::get_clinic_profile() { return std::unexpected(todo()); }
// The upsert writes no profile row, so a following get_clinic_profile still answers with the
// error.
Result<ClinicProfile> Database::upsert_clinic_profile(const ClinicProfileUpdate& /*input*/) { return std::unexpected(todo()); }
// The side argument is never inspected, so any value gives the same error.
Result<std::optional<std::string>> Database::get_insurance_card_name(const std::string& /*patient_id*/, const std::string& /*side*/) { return std::unexpected(todo()); }

}  // namespace lgv::db
