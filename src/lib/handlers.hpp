// One handler per command. Each calls one record-store or file-store operation and answers its
// value, or exactly that operation's message: nothing is added to it, no failure becomes a
// success and no success a failure.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "lib/claim_file.hpp"

namespace lgv::handlers {

using db::Database;
using db::OptInt;
using db::OptText;

template <class T>
using Answer = std::expected<T, std::string>;

// The command answers null.
struct Nothing {};

Answer<std::vector<db::Patient>> list_patients(Database& db);
Answer<db::Patient> create_patient(Database& db, db::PatientCreate data);
Answer<std::optional<db::Patient>> get_patient(Database& db, std::string id);
Answer<bool> update_patient(Database& db, std::string id, db::PatientUpdate data);
Answer<bool> delete_patient(Database& db, std::string id);
Answer<std::int64_t> get_patient_count(Database& db);

Answer<std::vector<db::Visit>> list_visits(Database& db, std::string patient_id);
Answer<std::optional<db::Visit>> get_visit(Database& db, std::string id);
Answer<db::Visit> create_visit(Database& db, db::VisitCreate data);
Answer<bool> delete_visit(Database& db, std::string visit_id);
Answer<bool> save_diagnosis_to_visit(Database& db, std::string visit_id, std::string diagnosis_json);
Answer<bool> save_treatment_plan_snapshot(Database& db, std::string visit_id, std::string treatment_json);
Answer<bool> update_visit_billing(Database& db, std::string visit_id, db::VisitBillingUpdate data);

Answer<db::TreatmentPlan> create_treatment_plan(Database& db, db::TreatmentPlanCreate data);
Answer<db::TreatmentPlan> update_treatment_plan(Database& db, db::TreatmentPlanUpdate data);
Answer<std::optional<db::TreatmentPlan>> get_active_plan(Database& db, std::string patient_id);
Answer<std::vector<db::TreatmentPlan>> list_patient_plans(Database& db, std::string patient_id);
Answer<bool> supersede_plan(Database& db, std::string plan_id);

Answer<std::vector<db::PlanSession>> list_plan_sessions(Database& db, std::string plan_id);
Answer<std::vector<db::ScheduledSession>> list_sessions_in_range(Database& db, std::string start,
                                                                 std::string end);
Answer<db::PlanSession> add_plan_session(Database& db, std::string plan_id, std::string patient_id,
                                         std::string kind, std::string scheduled_date, OptText scheduled_time,
                                         OptInt duration_min);
Answer<bool> reschedule_session(Database& db, std::string session_id, std::string scheduled_date,
                                OptText scheduled_time, OptInt duration_min);
Answer<bool> complete_session(Database& db, std::string session_id);
Answer<bool> uncomplete_session(Database& db, std::string session_id);
Answer<bool> delete_session(Database& db, std::string session_id);

Answer<std::optional<db::ClinicProfile>> get_clinic_profile(Database& db);
Answer<db::ClinicProfile> upsert_clinic_profile(Database& db, db::ClinicProfileUpdate data);

Answer<std::string> save_insurance_card(Database& db, std::string patient_id, std::string side,
                                        std::vector<std::uint8_t> file_bytes, std::string extension);
Answer<std::optional<std::string>> get_insurance_card_path(Database& db, std::string patient_id,
                                                           std::string side);
Answer<std::string> save_claim_file(Database& db, std::string patient_id, std::string filename,
                                    std::string content);
Answer<std::string> save_patient_file_bytes(Database& db, std::string patient_id, std::string filename,
                                            std::vector<std::uint8_t> file_bytes);
Answer<std::vector<ClaimFile>> list_claim_files(Database& db, std::string patient_id);
Answer<Nothing> delete_claim_file(Database& db, std::string patient_id, std::string filename);
Answer<std::string> read_claim_file(Database& db, std::string patient_id, std::string filename);
Answer<Nothing> open_claim_folder(Database& db, std::string patient_id);

}  // namespace lgv::handlers
