/*
 * Maps one result row of a prepared statement into each output record, reading columns by position
 * from 0 in the order each function lists the fields. Each row_to_* function makes a RowReader
 * over the row and chains one call per field. The overload picks the Statement accessor by the
 * field's C++ type, and the column counter advances once per call. The first failing column's
 * error is kept and later reads are skipped, so finish answers either the filled record or that
 * one error. The chain's field order must match the statement's column order, or fields read the
 * wrong columns.
 */
#include "db/row_mapping.hpp"

#include <utility>

namespace lgv::db::detail {
namespace {

// Reads the row's columns one after another; after the first failure it reads nothing more.
class RowReader {
 public:
  explicit RowReader(const Statement& row) : row_(row) {}

  // Only these four field types can be read; a field of any other type does not compile.
  RowReader& operator()(std::string& out) { return read(out, &Statement::text); }
  RowReader& operator()(OptText& out) { return read(out, &Statement::opt_text); }
  RowReader& operator()(std::int32_t& out) { return read(out, &Statement::int32); }
  RowReader& operator()(OptInt& out) { return read(out, &Statement::opt_int32); }

  template <class T>
  Result<T> finish(T record) {
    // Only the first failure's error is returned; the partly filled record is dropped.
    if (error_) return std::unexpected(std::move(*error_));
    return record;
  }

 private:
  template <class T, class Read>
  RowReader& read(T& out, Read reader) {
    // After a failure the column counter stops advancing.
    if (error_) return *this;
    // The current index is passed, then the counter moves on: for a Patient the first call reads
    // column 0 and the 21st call (created_at) reads column 20.
    auto value = (row_.*reader)(column_++);
    if (value) {
      out = std::move(*value);
    } else {
      error_ = std::move(value.error());
    }
    return *this;
  }

  const Statement& row_;
  int column_ = 0;
  std::optional<DbError> error_;
};

}  // namespace

Result<Patient> row_to_patient(const Statement& row) {
  Patient p;
  RowReader r(row);
  r(p.id)(p.name)(p.first_name)(p.last_name)(p.dob)(p.gender)(p.constitution)(p.allergies)(p.notes)(
      p.insurance_id)(p.insurance_policy)(p.insurance_group)(p.insurance_plan_id)(p.phone)(p.email)(
      p.address)(p.medical_history)(p.emergency_contact)(p.insurance_card_front)(p.insurance_card_back)(
      p.created_at);
  return r.finish(std::move(p));
}

Result<Visit> row_to_visit(const Statement& row) {
  Visit v;
  RowReader r(row);
  r(v.id)(v.patient_id)(v.date)(v.time)(v.duration_min)(v.chief_complaint)(v.symptoms)(v.tongue)(v.pulse)(
      v.diagnosis)(v.treatment_plan)(v.notes)(v.pain_scale_pre)(v.pain_scale_post)(v.treatment_start)(
      v.treatment_end)(v.icd10_codes)(v.cpt_codes)(v.insurer_id)(v.insurance_plan_id)(v.report_draft)(
      v.report_draft_en)(v.created_at);
  return r.finish(std::move(v));
}

Result<TreatmentPlan> row_to_plan(const Statement& row) {
  TreatmentPlan p;
  RowReader r(row);
  // weeks and the form-only fields are not record members, so the plan row has twelve columns.
  r(p.id)(p.patient_id)(p.created_visit_id)(p.started_on)(p.ends_on)(p.status)(p.formula_json)(
      p.acupoints_json)(p.acupuncture_cadence)(p.herb_cadence_days)(p.notes)(p.created_at);
  return r.finish(std::move(p));
}

Result<PlanSession> row_to_session(const Statement& row) {
  PlanSession s;
  RowReader r(row);
  r(s.id)(s.plan_id)(s.patient_id)(s.kind)(s.scheduled_date)(s.scheduled_time)(s.duration_min)(
      s.completed_at)(s.notes);
  return r.finish(std::move(s));
}

Result<ScheduledSession> row_to_scheduled_session(const Statement& row) {
  ScheduledSession s;
  RowReader r(row);
  // patient_name is fourth, between the owner and slot columns, as in ScheduledSession's field
  // order.
  r(s.id)(s.plan_id)(s.patient_id)(s.patient_name)(s.kind)(s.scheduled_date)(s.scheduled_time)(
      s.duration_min)(s.completed_at)(s.notes);
  return r.finish(std::move(s));
}

Result<ClinicProfile> row_to_clinic_profile(const Statement& row) {
  ClinicProfile c;
  RowReader r(row);
  r(c.id)(c.clinic_name)(c.clinic_address)(c.clinic_address_street)(c.clinic_address_city)(
      c.clinic_address_state)(c.clinic_address_zip)(c.clinic_phone)(c.clinic_fax)(c.provider_name)(
      c.provider_first_name)(c.provider_last_name)(c.provider_credentials)(c.npi_number)(c.state_license)(
      c.tax_id)(c.oa_submitter_id)(c.default_cpt_codes)(c.updated_at);
  return r.finish(std::move(c));
}

}  // namespace lgv::db::detail
