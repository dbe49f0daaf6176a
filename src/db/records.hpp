// The clinic's record types (read from the database) and the input records (written to it).
//
// Each record family is one list (see db/fields.hpp) from which the stored record, its input forms
// and their field tables are all made: the one place that names a field, in the order of the SELECT
// list, the JSON output and the array form of the input records. Output records emit every field,
// an empty std::optional as null.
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

// The lists are tables: kept aligned by hand.
// clang-format off

// ---- patients: Patient, PatientCreate, PatientUpdate -----------------------------------------

#define LGV_PATIENT_FIELDS(X)                                            \
  /* type         name                   record create update */         \
  X(std::string,  id,                    in,    no,    no)               \
  X(std::string,  name,                  in,    in,    opt)              \
  X(OptText,      first_name,            in,    in,    in)               \
  X(OptText,      last_name,             in,    in,    in)               \
  X(OptText,      dob,                   in,    in,    in)               \
  X(OptText,      gender,                in,    in,    in)               \
  X(OptText,      constitution,          in,    in,    in)               \
  X(OptText,      allergies,             in,    in,    in)               \
  X(OptText,      notes,                 in,    in,    in)               \
  X(OptText,      insurance_id,          in,    in,    in)               \
  X(OptText,      insurance_policy,      in,    in,    in)               \
  X(OptText,      insurance_group,       in,    in,    in)               \
  X(OptText,      insurance_plan_id,     in,    in,    in)               \
  X(OptText,      phone,                 in,    in,    in)               \
  X(OptText,      email,                 in,    in,    in)               \
  X(OptText,      address,               in,    in,    in)               \
  X(OptText,      medical_history,       in,    in,    in)               \
  X(OptText,      emergency_contact,     in,    in,    in)               \
  X(OptText,      insurance_card_front,  in,    in,    in)               \
  X(OptText,      insurance_card_back,   in,    in,    in)               \
  X(std::string,  created_at,            in,    no,    no)

// ---- visits: Visit, VisitCreate, VisitBillingUpdate ------------------------------------------

#define LGV_VISIT_FIELDS(X)                                              \
  /* type         name                   record create update */         \
  X(std::string,  id,                    in,    no,    no)               \
  X(std::string,  patient_id,            in,    in,    no)               \
  X(std::string,  date,                  in,    in,    no) /* stored as given */ \
  X(OptText,      time,                  in,    in,    no)               \
  X(OptInt,       duration_min,          in,    in,    no)               \
  X(OptText,      chief_complaint,       in,    in,    no)               \
  X(OptText,      symptoms,              in,    in,    no)               \
  X(OptText,      tongue,                in,    in,    no)               \
  X(OptText,      pulse,                 in,    in,    no)               \
  X(OptText,      diagnosis,             in,    no,    no)               \
  X(OptText,      treatment_plan,        in,    no,    no)               \
  X(OptText,      notes,                 in,    in,    no)               \
  X(OptInt,       pain_scale_pre,        in,    in,    in)               \
  X(OptInt,       pain_scale_post,       in,    no,    in)               \
  X(OptText,      treatment_start,       in,    no,    in)               \
  X(OptText,      treatment_end,         in,    no,    in)               \
  X(OptText,      icd10_codes,           in,    no,    in)               \
  X(OptText,      cpt_codes,             in,    no,    in)               \
  X(OptText,      insurer_id,            in,    in,    in)               \
  X(OptText,      insurance_plan_id,     in,    in,    in)               \
  X(OptText,      report_draft,          in,    no,    in)               \
  X(OptText,      report_draft_en,       in,    no,    in)               \
  X(std::string,  created_at,            in,    no,    no)

// ---- treatment plans: TreatmentPlan, TreatmentPlanCreate, TreatmentPlanUpdate ----------------
// The forms also carry what only shapes the schedule (weeks, the sessions' time and length).

#define LGV_PLAN_FIELDS(X)                                               \
  /* type         name                   record create update */         \
  X(std::string,  id,                    in,    no,    in)               \
  X(std::string,  patient_id,            in,    in,    no)               \
  X(std::string,  created_visit_id,      in,    in,    no)               \
  X(std::string,  started_on,            in,    in,    no) /* must parse as "%Y-%m-%d" */ \
  X(std::int32_t, weeks,                 no,    in,    no)               \
  X(std::string,  ends_on,               in,    no,    no)               \
  X(std::string,  status,                in,    no,    no) /* "active" or "superseded" */ \
  X(OptText,      formula_json,          in,    in,    in)               \
  X(OptText,      acupoints_json,        in,    in,    in)               \
  X(std::int32_t, acupuncture_cadence,   in,    in,    opt)              \
  X(std::int32_t, herb_cadence_days,     in,    in,    opt)              \
  X(OptText,      notes,                 in,    in,    in)               \
  X(OptText,      visit_time,            no,    in,    no)               \
  X(OptInt,       visit_duration_min,    no,    in,    no)               \
  X(OptText,      session_time,          no,    no,    in)               \
  X(OptInt,       session_duration_min,  no,    no,    in)               \
  X(std::string,  created_at,            in,    no,    no)

// ---- plan sessions: PlanSession, and ScheduledSession with the patient's name between the parts
// kind: "acupuncture", "herb_refill", or any text add_plan_session was given.

#define LGV_SESSION_OWNER_FIELDS(X)                                      \
  /* type         name                   record create update */         \
  X(std::string,  id,                    in,    no,    no)               \
  X(std::string,  plan_id,               in,    no,    no)               \
  X(std::string,  patient_id,            in,    no,    no)

#define LGV_SESSION_SLOT_FIELDS(X)                                       \
  /* type         name                   record create update */         \
  X(std::string,  kind,                  in,    no,    no)               \
  X(std::string,  scheduled_date,        in,    no,    no)               \
  X(OptText,      scheduled_time,        in,    no,    no)               \
  X(OptInt,       duration_min,          in,    no,    no)               \
  X(OptText,      completed_at,          in,    no,    no)               \
  X(OptText,      notes,                 in,    no,    no)

#define LGV_PLAN_SESSION_FIELDS(X) LGV_SESSION_OWNER_FIELDS(X) LGV_SESSION_SLOT_FIELDS(X)

// ---- the clinic profile: ClinicProfile, ClinicProfileUpdate ----------------------------------
// The table's created_at is not part of the record.

#define LGV_CLINIC_FIELDS(X)                                             \
  /* type         name                   record create update */         \
  X(std::string,  id,                    in,    no,    no)               \
  X(OptText,      clinic_name,           in,    no,    in)               \
  X(OptText,      clinic_address,        in,    no,    in)               \
  X(OptText,      clinic_address_street, in,    no,    in)               \
  X(OptText,      clinic_address_city,   in,    no,    in)               \
  X(OptText,      clinic_address_state,  in,    no,    in)               \
  X(OptText,      clinic_address_zip,    in,    no,    in)               \
  X(OptText,      clinic_phone,          in,    no,    in)               \
  X(OptText,      clinic_fax,            in,    no,    in)               \
  X(OptText,      provider_name,         in,    no,    in)               \
  X(OptText,      provider_first_name,   in,    no,    in)               \
  X(OptText,      provider_last_name,    in,    no,    in)               \
  X(OptText,      provider_credentials,  in,    no,    in)               \
  X(OptText,      npi_number,            in,    no,    in)               \
  X(OptText,      state_license,         in,    no,    in)               \
  X(OptText,      tax_id,                in,    no,    in)               \
  X(OptText,      oa_submitter_id,       in,    no,    in)               \
  X(OptText,      default_cpt_codes,     in,    no,    in)               \
  X(std::string,  updated_at,            in,    no,    no)

// clang-format on

// ---- output records ------------------------------------------------------------------------

struct Patient {
  LGV_PATIENT_FIELDS(LGV_RECORD_MEMBER)
  bool operator==(const Patient&) const = default;
};
LGV_FIELD_TABLE(Patient, LGV_PATIENT_FIELDS, RECORD)

struct Visit {
  LGV_VISIT_FIELDS(LGV_RECORD_MEMBER)
  bool operator==(const Visit&) const = default;
};
LGV_FIELD_TABLE(Visit, LGV_VISIT_FIELDS, RECORD)

struct TreatmentPlan {
  LGV_PLAN_FIELDS(LGV_RECORD_MEMBER)
  bool operator==(const TreatmentPlan&) const = default;
};
LGV_FIELD_TABLE(TreatmentPlan, LGV_PLAN_FIELDS, RECORD)

struct PlanSession {
  LGV_PLAN_SESSION_FIELDS(LGV_RECORD_MEMBER)
  bool operator==(const PlanSession&) const = default;
};
LGV_FIELD_TABLE(PlanSession, LGV_PLAN_SESSION_FIELDS, RECORD)

// A PlanSession joined with its patient's current name.
struct ScheduledSession {
  LGV_SESSION_OWNER_FIELDS(LGV_RECORD_MEMBER)
  std::string patient_name{};
  LGV_SESSION_SLOT_FIELDS(LGV_RECORD_MEMBER)
  bool operator==(const ScheduledSession&) const = default;
};

// The session's own columns come from plan_sessions s, the name from patients p.
#define LGV_JOINED_SESSION_ENTRY(type, name, record, create, update) field(#name, &Self::name, "s." #name),
template <>
struct RecordFields<ScheduledSession> {
  using Self = ScheduledSession;
  static constexpr std::string_view name = "ScheduledSession";
  static constexpr std::tuple fields{LGV_SESSION_OWNER_FIELDS(LGV_JOINED_SESSION_ENTRY)  //
                                     field("patient_name", &Self::patient_name, "p.name"),
                                     LGV_SESSION_SLOT_FIELDS(LGV_JOINED_SESSION_ENTRY)};
};
#undef LGV_JOINED_SESSION_ENTRY

// The one clinic_profile row (id "default").
struct ClinicProfile {
  LGV_CLINIC_FIELDS(LGV_RECORD_MEMBER)
  bool operator==(const ClinicProfile&) const = default;
};
LGV_FIELD_TABLE(ClinicProfile, LGV_CLINIC_FIELDS, RECORD)

// ---- input records (field order = array-form positions) ------------------------------------

struct PatientCreate {
  LGV_PATIENT_FIELDS(LGV_CREATE_MEMBER)
};
LGV_FIELD_TABLE(PatientCreate, LGV_PATIENT_FIELDS, CREATE)

// Every field optional: only present fields are written (see Database::update_patient).
struct PatientUpdate {
  LGV_PATIENT_FIELDS(LGV_UPDATE_MEMBER)
};
LGV_FIELD_TABLE(PatientUpdate, LGV_PATIENT_FIELDS, UPDATE)

struct VisitCreate {
  LGV_VISIT_FIELDS(LGV_CREATE_MEMBER)
};
LGV_FIELD_TABLE(VisitCreate, LGV_VISIT_FIELDS, CREATE)

// Absent fields keep the stored column (see Database::update_visit_billing).
struct VisitBillingUpdate {
  LGV_VISIT_FIELDS(LGV_UPDATE_MEMBER)
};
LGV_FIELD_TABLE(VisitBillingUpdate, LGV_VISIT_FIELDS, UPDATE)

struct TreatmentPlanCreate {
  LGV_PLAN_FIELDS(LGV_CREATE_MEMBER)
};
LGV_FIELD_TABLE(TreatmentPlanCreate, LGV_PLAN_FIELDS, CREATE)

// Absent texts clear the stored column, absent cadences keep it (see
// Database::update_treatment_plan).
struct TreatmentPlanUpdate {
  LGV_PLAN_FIELDS(LGV_UPDATE_MEMBER)
};
LGV_FIELD_TABLE(TreatmentPlanUpdate, LGV_PLAN_FIELDS, UPDATE)

// Every absent field is written as NULL (see Database::upsert_clinic_profile).
struct ClinicProfileUpdate {
  LGV_CLINIC_FIELDS(LGV_UPDATE_MEMBER)
};
LGV_FIELD_TABLE(ClinicProfileUpdate, LGV_CLINIC_FIELDS, UPDATE)

}  // namespace lgv::db
