// The clinic's record types (read from the database) and the input records (written to it).
//
// Output records list their fields in the order the JSON encoder must emit them; every
// field is always emitted, an empty std::optional as null.
//
// Input records: a JSON null and a left-out key both decode to an empty std::optional; an empty
// string is a present value. What an empty optional does to the stored value is stated with
// each Database operation (database.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lgv::db {

using OptText = std::optional<std::string>;
using OptInt = std::optional<std::int32_t>;

// ---- output records ------------------------------------------------------------------------

struct Patient {
  std::string id{};
  std::string name{};
  OptText first_name{};
  OptText last_name{};
  OptText dob{};
  OptText gender{};
  OptText constitution{};
  OptText allergies{};
  OptText notes{};
  OptText insurance_id{};
  OptText insurance_policy{};
  OptText insurance_group{};
  OptText insurance_plan_id{};
  OptText phone{};
  OptText email{};
  OptText address{};
  OptText medical_history{};
  OptText emergency_contact{};
  OptText insurance_card_front{};
  OptText insurance_card_back{};
  std::string created_at{};

  bool operator==(const Patient&) const = default;
};

struct Visit {
  std::string id{};
  std::string patient_id{};
  std::string date{};
  OptText time{};
  OptInt duration_min{};
  OptText chief_complaint{};
  OptText symptoms{};
  OptText tongue{};
  OptText pulse{};
  OptText diagnosis{};
  OptText treatment_plan{};
  OptText notes{};
  OptInt pain_scale_pre{};
  OptInt pain_scale_post{};
  OptText treatment_start{};
  OptText treatment_end{};
  OptText icd10_codes{};
  OptText cpt_codes{};
  OptText insurer_id{};
  OptText insurance_plan_id{};
  OptText report_draft{};
  OptText report_draft_en{};
  std::string created_at{};

  bool operator==(const Visit&) const = default;
};

struct TreatmentPlan {
  std::string id{};
  std::string patient_id{};
  std::string created_visit_id{};
  std::string started_on{};
  std::string ends_on{};
  std::string status{};  // "active" or "superseded"
  OptText formula_json{};
  OptText acupoints_json{};
  std::int32_t acupuncture_cadence = 0;
  std::int32_t herb_cadence_days = 0;
  OptText notes{};
  std::string created_at{};

  bool operator==(const TreatmentPlan&) const = default;
};

struct PlanSession {
  std::string id{};
  std::string plan_id{};
  std::string patient_id{};
  std::string kind{};  // "acupuncture", "herb_refill", or any text add_plan_session was given
  std::string scheduled_date{};
  OptText scheduled_time{};
  OptInt duration_min{};
  OptText completed_at{};
  OptText notes{};

  bool operator==(const PlanSession&) const = default;
};

// A PlanSession joined with its patient's current name.
struct ScheduledSession {
  std::string id{};
  std::string plan_id{};
  std::string patient_id{};
  std::string patient_name{};
  std::string kind{};
  std::string scheduled_date{};
  OptText scheduled_time{};
  OptInt duration_min{};
  OptText completed_at{};
  OptText notes{};

  bool operator==(const ScheduledSession&) const = default;
};

// The one clinic_profile row (id "default"); the table's created_at is not part of it.
struct ClinicProfile {
  std::string id{};
  OptText clinic_name{};
  OptText clinic_address{};
  OptText clinic_address_street{};
  OptText clinic_address_city{};
  OptText clinic_address_state{};
  OptText clinic_address_zip{};
  OptText clinic_phone{};
  OptText clinic_fax{};
  OptText provider_name{};
  OptText provider_first_name{};
  OptText provider_last_name{};
  OptText provider_credentials{};
  OptText npi_number{};
  OptText state_license{};
  OptText tax_id{};
  OptText oa_submitter_id{};
  OptText default_cpt_codes{};
  std::string updated_at{};

  bool operator==(const ClinicProfile&) const = default;
};

// ---- input records (field order = array-form positions) ------------------------------------

struct PatientCreate {
  std::string name{};  // required
  OptText first_name{};
  OptText last_name{};
  OptText dob{};
  OptText gender{};
  OptText constitution{};
  OptText allergies{};
  OptText notes{};
  OptText insurance_id{};
  OptText insurance_policy{};
  OptText insurance_group{};
  OptText insurance_plan_id{};
  OptText phone{};
  OptText email{};
  OptText address{};
  OptText medical_history{};
  OptText emergency_contact{};
  OptText insurance_card_front{};
  OptText insurance_card_back{};
};

// Every field optional: only present fields are written (see Database::update_patient).
struct PatientUpdate {
  OptText name{};
  OptText first_name{};
  OptText last_name{};
  OptText dob{};
  OptText gender{};
  OptText constitution{};
  OptText allergies{};
  OptText notes{};
  OptText insurance_id{};
  OptText insurance_policy{};
  OptText insurance_group{};
  OptText insurance_plan_id{};
  OptText phone{};
  OptText email{};
  OptText address{};
  OptText medical_history{};
  OptText emergency_contact{};
  OptText insurance_card_front{};
  OptText insurance_card_back{};
};

struct VisitCreate {
  std::string patient_id{};  // required
  std::string date{};        // required, stored as given
  OptText time{};
  OptInt duration_min{};
  OptText chief_complaint{};
  OptText symptoms{};
  OptText tongue{};
  OptText pulse{};
  OptText notes{};
  OptInt pain_scale_pre{};
  OptText insurer_id{};
  OptText insurance_plan_id{};
};

// Absent fields keep the stored column (see Database::update_visit_billing).
struct VisitBillingUpdate {
  OptInt pain_scale_pre{};
  OptInt pain_scale_post{};
  OptText treatment_start{};
  OptText treatment_end{};
  OptText icd10_codes{};
  OptText cpt_codes{};
  OptText insurer_id{};
  OptText insurance_plan_id{};
  OptText report_draft{};
  OptText report_draft_en{};
};

struct TreatmentPlanCreate {
  std::string patient_id{};        // required
  std::string created_visit_id{};  // required
  std::string started_on{};        // required, must parse as "%Y-%m-%d"
  std::int32_t weeks = 0;          // required
  OptText formula_json{};
  OptText acupoints_json{};
  std::int32_t acupuncture_cadence = 0;  // required
  std::int32_t herb_cadence_days = 0;    // required
  OptText notes{};
  OptText visit_time{};
  OptInt visit_duration_min{};
};

// Absent texts clear the stored column, absent cadences keep it (see
// Database::update_treatment_plan).
struct TreatmentPlanUpdate {
  std::string id{};  // required
  OptText formula_json{};
  OptText acupoints_json{};
  OptInt acupuncture_cadence{};
  OptInt herb_cadence_days{};
  OptText notes{};
  OptText session_time{};
  OptInt session_duration_min{};
};

// Every absent field is written as NULL (see Database::upsert_clinic_profile).
struct ClinicProfileUpdate {
  OptText clinic_name{};
  OptText clinic_address{};
  OptText clinic_address_street{};
  OptText clinic_address_city{};
  OptText clinic_address_state{};
  OptText clinic_address_zip{};
  OptText clinic_phone{};
  OptText clinic_fax{};
  OptText provider_name{};
  OptText provider_first_name{};
  OptText provider_last_name{};
  OptText provider_credentials{};
  OptText npi_number{};
  OptText state_license{};
  OptText tax_id{};
  OptText oa_submitter_id{};
  OptText default_cpt_codes{};
};

}  // namespace lgv::db
