#include "lib/handlers.hpp"

#include "lib/file_store.hpp"
#include "lib/folder_opener.hpp"

namespace lgv::handlers {
namespace {

// A record-store result with its error turned into the error's own text.
template <class T>
Answer<T> text_of(db::Result<T>&& r) {
  if (!r) return std::unexpected(std::move(r.error().message));
  return std::move(*r);
}

// A file-store result with no value of its own answers null.
Answer<Nothing> nothing_of(std::expected<void, std::string>&& r) {
  if (!r) return std::unexpected(std::move(r.error()));
  return Nothing{};
}

}  // namespace

Answer<std::vector<db::Patient>> list_patients(Database& db) {
  return text_of(db.list_patients());
}

Answer<db::Patient> create_patient(Database& db, db::PatientCreate data) {
  return text_of(db.create_patient(data));
}

Answer<std::optional<db::Patient>> get_patient(Database& db, std::string id) {
  return text_of(db.get_patient(id));
}

Answer<bool> update_patient(Database& db, std::string id, db::PatientUpdate data) {
  return text_of(db.update_patient(id, data));
}

Answer<bool> delete_patient(Database& db, std::string id) {
  return text_of(db.delete_patient(id));
}

Answer<std::int64_t> get_patient_count(Database& db) {
  return text_of(db.get_patient_count());
}

Answer<std::vector<db::Visit>> list_visits(Database& db, std::string patient_id) {
  return text_of(db.list_visits(patient_id));
}

Answer<std::optional<db::Visit>> get_visit(Database& db, std::string id) {
  return text_of(db.get_visit(id));
}

Answer<db::Visit> create_visit(Database& db, db::VisitCreate data) {
  return text_of(db.create_visit(data));
}

Answer<bool> delete_visit(Database& db, std::string visit_id) {
  return text_of(db.delete_visit(visit_id));
}

Answer<bool> save_diagnosis_to_visit(Database& db, std::string visit_id, std::string diagnosis_json) {
  return text_of(db.save_diagnosis_to_visit(visit_id, diagnosis_json));
}

Answer<bool> save_treatment_plan_snapshot(Database& db, std::string visit_id, std::string treatment_json) {
  return text_of(db.save_treatment_plan_snapshot(visit_id, treatment_json));
}

Answer<bool> update_visit_billing(Database& db, std::string visit_id, db::VisitBillingUpdate data) {
  return text_of(db.update_visit_billing(visit_id, data));
}

Answer<db::TreatmentPlan> create_treatment_plan(Database& db, db::TreatmentPlanCreate data) {
  return text_of(db.create_treatment_plan(data));
}

Answer<db::TreatmentPlan> update_treatment_plan(Database& db, db::TreatmentPlanUpdate data) {
  return text_of(db.update_treatment_plan(data));
}

Answer<std::optional<db::TreatmentPlan>> get_active_plan(Database& db, std::string patient_id) {
  return text_of(db.get_active_plan(patient_id));
}

Answer<std::vector<db::TreatmentPlan>> list_patient_plans(Database& db, std::string patient_id) {
  return text_of(db.list_patient_plans(patient_id));
}

Answer<bool> supersede_plan(Database& db, std::string plan_id) {
  return text_of(db.supersede_plan(plan_id));
}

Answer<std::vector<db::PlanSession>> list_plan_sessions(Database& db, std::string plan_id) {
  return text_of(db.list_plan_sessions(plan_id));
}

Answer<std::vector<db::ScheduledSession>> list_sessions_in_range(Database& db, std::string start,
                                                                 std::string end) {
  return text_of(db.list_sessions_in_range(start, end));
}

Answer<db::PlanSession> add_plan_session(Database& db, std::string plan_id, std::string patient_id,
                                         std::string kind, std::string scheduled_date, OptText scheduled_time,
                                         OptInt duration_min) {
  return text_of(
      db.add_plan_session(plan_id, patient_id, kind, scheduled_date, scheduled_time, duration_min));
}

Answer<bool> reschedule_session(Database& db, std::string session_id, std::string scheduled_date,
                                OptText scheduled_time, OptInt duration_min) {
  return text_of(db.reschedule_session(session_id, scheduled_date, scheduled_time, duration_min));
}

Answer<bool> complete_session(Database& db, std::string session_id) {
  return text_of(db.complete_session(session_id));
}

Answer<bool> uncomplete_session(Database& db, std::string session_id) {
  return text_of(db.uncomplete_session(session_id));
}

Answer<bool> delete_session(Database& db, std::string session_id) {
  return text_of(db.delete_session(session_id));
}

Answer<std::optional<db::ClinicProfile>> get_clinic_profile(Database& db) {
  return text_of(db.get_clinic_profile());
}

Answer<db::ClinicProfile> upsert_clinic_profile(Database& db, db::ClinicProfileUpdate data) {
  return text_of(db.upsert_clinic_profile(data));
}

Answer<std::string> save_insurance_card(Database& db, std::string patient_id, std::string side,
                                        std::vector<std::uint8_t> file_bytes, std::string extension) {
  return file_store::save_insurance_card(db.data_dir(), patient_id, side, file_bytes, extension);
}

Answer<std::optional<std::string>> get_insurance_card_path(Database& db, std::string patient_id,
                                                           std::string side) {
  // The patient id is only bound as a parameter; the stored name is checked by card_path.
  auto name = text_of(db.get_insurance_card_name(patient_id, side));
  if (!name) return std::unexpected(std::move(name.error()));
  return file_store::card_path(db.data_dir(), *name);
}

Answer<std::string> save_claim_file(Database& db, std::string patient_id, std::string filename,
                                    std::string content) {
  return file_store::save_claim_file(db.data_dir(), patient_id, filename, content);
}

Answer<std::string> save_patient_file_bytes(Database& db, std::string patient_id, std::string filename,
                                            std::vector<std::uint8_t> file_bytes) {
  return file_store::save_patient_file_bytes(db.data_dir(), patient_id, filename, file_bytes);
}

Answer<std::vector<ClaimFile>> list_claim_files(Database& db, std::string patient_id) {
  return file_store::list_claim_files(db.data_dir(), patient_id);
}

Answer<Nothing> delete_claim_file(Database& db, std::string patient_id, std::string filename) {
  return nothing_of(file_store::delete_claim_file(db.data_dir(), patient_id, filename));
}

Answer<std::string> read_claim_file(Database& db, std::string patient_id, std::string filename) {
  return file_store::read_claim_file(db.data_dir(), patient_id, filename);
}

Answer<Nothing> open_claim_folder(Database& db, std::string patient_id) {
  auto folder = file_store::ensure_patient_folder(db.data_dir(), patient_id);
  if (!folder) return std::unexpected(std::move(folder.error()));
  return nothing_of(open_folder(*folder));
}

}  // namespace lgv::handlers
