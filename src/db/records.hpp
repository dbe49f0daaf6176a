// The clinic's record types (read from the database) and the input records (written to it).
//
// Each record is followed by its field table (db/fields.hpp): the one place that names its fields,
// in the order of the SELECT list, the JSON output and the array form of the input records.
// Output records emit every field, an empty std::optional as null.
//
// Input records: a JSON null and a left-out key both decode to an empty std::optional; an empty
// string is a present value. What an empty optional does to the stored value is stated with
// each Database operation (database.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "db/fields.hpp"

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

template <>
struct RecordFields<Patient> {
  static constexpr std::string_view name = "Patient";
  static constexpr std::tuple fields{field("id", &Patient::id),
                                     field("name", &Patient::name),
                                     field("first_name", &Patient::first_name),
                                     field("last_name", &Patient::last_name),
                                     field("dob", &Patient::dob),
                                     field("gender", &Patient::gender),
                                     field("constitution", &Patient::constitution),
                                     field("allergies", &Patient::allergies),
                                     field("notes", &Patient::notes),
                                     field("insurance_id", &Patient::insurance_id),
                                     field("insurance_policy", &Patient::insurance_policy),
                                     field("insurance_group", &Patient::insurance_group),
                                     field("insurance_plan_id", &Patient::insurance_plan_id),
                                     field("phone", &Patient::phone),
                                     field("email", &Patient::email),
                                     field("address", &Patient::address),
                                     field("medical_history", &Patient::medical_history),
                                     field("emergency_contact", &Patient::emergency_contact),
                                     field("insurance_card_front", &Patient::insurance_card_front),
                                     field("insurance_card_back", &Patient::insurance_card_back),
                                     field("created_at", &Patient::created_at)};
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

template <>
struct RecordFields<Visit> {
  static constexpr std::string_view name = "Visit";
  static constexpr std::tuple fields{field("id", &Visit::id),
                                     field("patient_id", &Visit::patient_id),
                                     field("date", &Visit::date),
                                     field("time", &Visit::time),
                                     field("duration_min", &Visit::duration_min),
                                     field("chief_complaint", &Visit::chief_complaint),
                                     field("symptoms", &Visit::symptoms),
                                     field("tongue", &Visit::tongue),
                                     field("pulse", &Visit::pulse),
                                     field("diagnosis", &Visit::diagnosis),
                                     field("treatment_plan", &Visit::treatment_plan),
                                     field("notes", &Visit::notes),
                                     field("pain_scale_pre", &Visit::pain_scale_pre),
                                     field("pain_scale_post", &Visit::pain_scale_post),
                                     field("treatment_start", &Visit::treatment_start),
                                     field("treatment_end", &Visit::treatment_end),
                                     field("icd10_codes", &Visit::icd10_codes),
                                     field("cpt_codes", &Visit::cpt_codes),
                                     field("insurer_id", &Visit::insurer_id),
                                     field("insurance_plan_id", &Visit::insurance_plan_id),
                                     field("report_draft", &Visit::report_draft),
                                     field("report_draft_en", &Visit::report_draft_en),
                                     field("created_at", &Visit::created_at)};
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

template <>
struct RecordFields<TreatmentPlan> {
  static constexpr std::string_view name = "TreatmentPlan";
  static constexpr std::tuple fields{field("id", &TreatmentPlan::id),
                                     field("patient_id", &TreatmentPlan::patient_id),
                                     field("created_visit_id", &TreatmentPlan::created_visit_id),
                                     field("started_on", &TreatmentPlan::started_on),
                                     field("ends_on", &TreatmentPlan::ends_on),
                                     field("status", &TreatmentPlan::status),
                                     field("formula_json", &TreatmentPlan::formula_json),
                                     field("acupoints_json", &TreatmentPlan::acupoints_json),
                                     field("acupuncture_cadence", &TreatmentPlan::acupuncture_cadence),
                                     field("herb_cadence_days", &TreatmentPlan::herb_cadence_days),
                                     field("notes", &TreatmentPlan::notes),
                                     field("created_at", &TreatmentPlan::created_at)};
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

template <>
struct RecordFields<PlanSession> {
  static constexpr std::string_view name = "PlanSession";
  static constexpr std::tuple fields{field("id", &PlanSession::id),
                                     field("plan_id", &PlanSession::plan_id),
                                     field("patient_id", &PlanSession::patient_id),
                                     field("kind", &PlanSession::kind),
                                     field("scheduled_date", &PlanSession::scheduled_date),
                                     field("scheduled_time", &PlanSession::scheduled_time),
                                     field("duration_min", &PlanSession::duration_min),
                                     field("completed_at", &PlanSession::completed_at),
                                     field("notes", &PlanSession::notes)};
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

template <>
struct RecordFields<ScheduledSession> {
  static constexpr std::string_view name = "ScheduledSession";
  static constexpr std::tuple fields{
      field("id", &ScheduledSession::id, "s.id"),
      field("plan_id", &ScheduledSession::plan_id, "s.plan_id"),
      field("patient_id", &ScheduledSession::patient_id, "s.patient_id"),
      field("patient_name", &ScheduledSession::patient_name, "p.name"),
      field("kind", &ScheduledSession::kind, "s.kind"),
      field("scheduled_date", &ScheduledSession::scheduled_date, "s.scheduled_date"),
      field("scheduled_time", &ScheduledSession::scheduled_time, "s.scheduled_time"),
      field("duration_min", &ScheduledSession::duration_min, "s.duration_min"),
      field("completed_at", &ScheduledSession::completed_at, "s.completed_at"),
      field("notes", &ScheduledSession::notes, "s.notes")};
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

template <>
struct RecordFields<ClinicProfile> {
  static constexpr std::string_view name = "ClinicProfile";
  static constexpr std::tuple fields{field("id", &ClinicProfile::id),
                                     field("clinic_name", &ClinicProfile::clinic_name),
                                     field("clinic_address", &ClinicProfile::clinic_address),
                                     field("clinic_address_street", &ClinicProfile::clinic_address_street),
                                     field("clinic_address_city", &ClinicProfile::clinic_address_city),
                                     field("clinic_address_state", &ClinicProfile::clinic_address_state),
                                     field("clinic_address_zip", &ClinicProfile::clinic_address_zip),
                                     field("clinic_phone", &ClinicProfile::clinic_phone),
                                     field("clinic_fax", &ClinicProfile::clinic_fax),
                                     field("provider_name", &ClinicProfile::provider_name),
                                     field("provider_first_name", &ClinicProfile::provider_first_name),
                                     field("provider_last_name", &ClinicProfile::provider_last_name),
                                     field("provider_credentials", &ClinicProfile::provider_credentials),
                                     field("npi_number", &ClinicProfile::npi_number),
                                     field("state_license", &ClinicProfile::state_license),
                                     field("tax_id", &ClinicProfile::tax_id),
                                     field("oa_submitter_id", &ClinicProfile::oa_submitter_id),
                                     field("default_cpt_codes", &ClinicProfile::default_cpt_codes),
                                     field("updated_at", &ClinicProfile::updated_at)};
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

template <>
struct RecordFields<PatientCreate> {
  static constexpr std::string_view name = "PatientCreate";
  static constexpr std::tuple fields{field("name", &PatientCreate::name),
                                     field("first_name", &PatientCreate::first_name),
                                     field("last_name", &PatientCreate::last_name),
                                     field("dob", &PatientCreate::dob),
                                     field("gender", &PatientCreate::gender),
                                     field("constitution", &PatientCreate::constitution),
                                     field("allergies", &PatientCreate::allergies),
                                     field("notes", &PatientCreate::notes),
                                     field("insurance_id", &PatientCreate::insurance_id),
                                     field("insurance_policy", &PatientCreate::insurance_policy),
                                     field("insurance_group", &PatientCreate::insurance_group),
                                     field("insurance_plan_id", &PatientCreate::insurance_plan_id),
                                     field("phone", &PatientCreate::phone),
                                     field("email", &PatientCreate::email),
                                     field("address", &PatientCreate::address),
                                     field("medical_history", &PatientCreate::medical_history),
                                     field("emergency_contact", &PatientCreate::emergency_contact),
                                     field("insurance_card_front", &PatientCreate::insurance_card_front),
                                     field("insurance_card_back", &PatientCreate::insurance_card_back)};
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

template <>
struct RecordFields<PatientUpdate> {
  static constexpr std::string_view name = "PatientUpdate";
  static constexpr std::tuple fields{field("name", &PatientUpdate::name),
                                     field("first_name", &PatientUpdate::first_name),
                                     field("last_name", &PatientUpdate::last_name),
                                     field("dob", &PatientUpdate::dob),
                                     field("gender", &PatientUpdate::gender),
                                     field("constitution", &PatientUpdate::constitution),
                                     field("allergies", &PatientUpdate::allergies),
                                     field("notes", &PatientUpdate::notes),
                                     field("insurance_id", &PatientUpdate::insurance_id),
                                     field("insurance_policy", &PatientUpdate::insurance_policy),
                                     field("insurance_group", &PatientUpdate::insurance_group),
                                     field("insurance_plan_id", &PatientUpdate::insurance_plan_id),
                                     field("phone", &PatientUpdate::phone),
                                     field("email", &PatientUpdate::email),
                                     field("address", &PatientUpdate::address),
                                     field("medical_history", &PatientUpdate::medical_history),
                                     field("emergency_contact", &PatientUpdate::emergency_contact),
                                     field("insurance_card_front", &PatientUpdate::insurance_card_front),
                                     field("insurance_card_back", &PatientUpdate::insurance_card_back)};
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

template <>
struct RecordFields<VisitCreate> {
  static constexpr std::string_view name = "VisitCreate";
  static constexpr std::tuple fields{field("patient_id", &VisitCreate::patient_id),
                                     field("date", &VisitCreate::date),
                                     field("time", &VisitCreate::time),
                                     field("duration_min", &VisitCreate::duration_min),
                                     field("chief_complaint", &VisitCreate::chief_complaint),
                                     field("symptoms", &VisitCreate::symptoms),
                                     field("tongue", &VisitCreate::tongue),
                                     field("pulse", &VisitCreate::pulse),
                                     field("notes", &VisitCreate::notes),
                                     field("pain_scale_pre", &VisitCreate::pain_scale_pre),
                                     field("insurer_id", &VisitCreate::insurer_id),
                                     field("insurance_plan_id", &VisitCreate::insurance_plan_id)};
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

template <>
struct RecordFields<VisitBillingUpdate> {
  static constexpr std::string_view name = "VisitBillingUpdate";
  static constexpr std::tuple fields{field("pain_scale_pre", &VisitBillingUpdate::pain_scale_pre),
                                     field("pain_scale_post", &VisitBillingUpdate::pain_scale_post),
                                     field("treatment_start", &VisitBillingUpdate::treatment_start),
                                     field("treatment_end", &VisitBillingUpdate::treatment_end),
                                     field("icd10_codes", &VisitBillingUpdate::icd10_codes),
                                     field("cpt_codes", &VisitBillingUpdate::cpt_codes),
                                     field("insurer_id", &VisitBillingUpdate::insurer_id),
                                     field("insurance_plan_id", &VisitBillingUpdate::insurance_plan_id),
                                     field("report_draft", &VisitBillingUpdate::report_draft),
                                     field("report_draft_en", &VisitBillingUpdate::report_draft_en)};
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

template <>
struct RecordFields<TreatmentPlanCreate> {
  static constexpr std::string_view name = "TreatmentPlanCreate";
  static constexpr std::tuple fields{field("patient_id", &TreatmentPlanCreate::patient_id),
                                     field("created_visit_id", &TreatmentPlanCreate::created_visit_id),
                                     field("started_on", &TreatmentPlanCreate::started_on),
                                     field("weeks", &TreatmentPlanCreate::weeks),
                                     field("formula_json", &TreatmentPlanCreate::formula_json),
                                     field("acupoints_json", &TreatmentPlanCreate::acupoints_json),
                                     field("acupuncture_cadence", &TreatmentPlanCreate::acupuncture_cadence),
                                     field("herb_cadence_days", &TreatmentPlanCreate::herb_cadence_days),
                                     field("notes", &TreatmentPlanCreate::notes),
                                     field("visit_time", &TreatmentPlanCreate::visit_time),
                                     field("visit_duration_min", &TreatmentPlanCreate::visit_duration_min)};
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

template <>
struct RecordFields<TreatmentPlanUpdate> {
  static constexpr std::string_view name = "TreatmentPlanUpdate";
  static constexpr std::tuple fields{
      field("id", &TreatmentPlanUpdate::id),
      field("formula_json", &TreatmentPlanUpdate::formula_json),
      field("acupoints_json", &TreatmentPlanUpdate::acupoints_json),
      field("acupuncture_cadence", &TreatmentPlanUpdate::acupuncture_cadence),
      field("herb_cadence_days", &TreatmentPlanUpdate::herb_cadence_days),
      field("notes", &TreatmentPlanUpdate::notes),
      field("session_time", &TreatmentPlanUpdate::session_time),
      field("session_duration_min", &TreatmentPlanUpdate::session_duration_min)};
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

template <>
struct RecordFields<ClinicProfileUpdate> {
  static constexpr std::string_view name = "ClinicProfileUpdate";
  static constexpr std::tuple fields{
      field("clinic_name", &ClinicProfileUpdate::clinic_name),
      field("clinic_address", &ClinicProfileUpdate::clinic_address),
      field("clinic_address_street", &ClinicProfileUpdate::clinic_address_street),
      field("clinic_address_city", &ClinicProfileUpdate::clinic_address_city),
      field("clinic_address_state", &ClinicProfileUpdate::clinic_address_state),
      field("clinic_address_zip", &ClinicProfileUpdate::clinic_address_zip),
      field("clinic_phone", &ClinicProfileUpdate::clinic_phone),
      field("clinic_fax", &ClinicProfileUpdate::clinic_fax),
      field("provider_name", &ClinicProfileUpdate::provider_name),
      field("provider_first_name", &ClinicProfileUpdate::provider_first_name),
      field("provider_last_name", &ClinicProfileUpdate::provider_last_name),
      field("provider_credentials", &ClinicProfileUpdate::provider_credentials),
      field("npi_number", &ClinicProfileUpdate::npi_number),
      field("state_license", &ClinicProfileUpdate::state_license),
      field("tax_id", &ClinicProfileUpdate::tax_id),
      field("oa_submitter_id", &ClinicProfileUpdate::oa_submitter_id),
      field("default_cpt_codes", &ClinicProfileUpdate::default_cpt_codes)};
};

}  // namespace lgv::db
