#include "lib/record_json.hpp"

#include "lib/json_write.hpp"

namespace lgv {
namespace {

// Writes one object field by field; the first field gets no comma.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  ObjectWriter& field(std::string_view key, const std::string& v) {
    this->key(key);
    append_json_string(out_, std::string_view(v));
    return *this;
  }
  ObjectWriter& field(std::string_view key, const db::OptText& v) {
    this->key(key);
    append_json_string(out_, v);
    return *this;
  }
  ObjectWriter& field(std::string_view key, std::int32_t v) {
    this->key(key);
    append_json_int(out_, v);
    return *this;
  }
  ObjectWriter& field(std::string_view key, const db::OptInt& v) {
    this->key(key);
    if (v) {
      append_json_int(out_, *v);
    } else {
      out_ += "null";
    }
    return *this;
  }
  ObjectWriter& field(std::string_view key, std::uint64_t v) {
    this->key(key);
    append_json_uint(out_, v);
    return *this;
  }

 private:
  void key(std::string_view k) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += k;  // keys are fixed snake_case names: nothing to escape
    out_ += "\":";
  }

  std::string& out_;
  bool first_ = true;
};

}  // namespace

void to_json(std::string& out, const db::Patient& r) {
  ObjectWriter w(out);
  w.field("id", r.id);
  w.field("name", r.name);
  w.field("first_name", r.first_name);
  w.field("last_name", r.last_name);
  w.field("dob", r.dob);
  w.field("gender", r.gender);
  w.field("constitution", r.constitution);
  w.field("allergies", r.allergies);
  w.field("notes", r.notes);
  w.field("insurance_id", r.insurance_id);
  w.field("insurance_policy", r.insurance_policy);
  w.field("insurance_group", r.insurance_group);
  w.field("insurance_plan_id", r.insurance_plan_id);
  w.field("phone", r.phone);
  w.field("email", r.email);
  w.field("address", r.address);
  w.field("medical_history", r.medical_history);
  w.field("emergency_contact", r.emergency_contact);
  w.field("insurance_card_front", r.insurance_card_front);
  w.field("insurance_card_back", r.insurance_card_back);
  w.field("created_at", r.created_at);
}

void to_json(std::string& out, const db::Visit& r) {
  ObjectWriter w(out);
  w.field("id", r.id);
  w.field("patient_id", r.patient_id);
  w.field("date", r.date);
  w.field("time", r.time);
  w.field("duration_min", r.duration_min);
  w.field("chief_complaint", r.chief_complaint);
  w.field("symptoms", r.symptoms);
  w.field("tongue", r.tongue);
  w.field("pulse", r.pulse);
  w.field("diagnosis", r.diagnosis);
  w.field("treatment_plan", r.treatment_plan);
  w.field("notes", r.notes);
  w.field("pain_scale_pre", r.pain_scale_pre);
  w.field("pain_scale_post", r.pain_scale_post);
  w.field("treatment_start", r.treatment_start);
  w.field("treatment_end", r.treatment_end);
  w.field("icd10_codes", r.icd10_codes);
  w.field("cpt_codes", r.cpt_codes);
  w.field("insurer_id", r.insurer_id);
  w.field("insurance_plan_id", r.insurance_plan_id);
  w.field("report_draft", r.report_draft);
  w.field("report_draft_en", r.report_draft_en);
  w.field("created_at", r.created_at);
}

void to_json(std::string& out, const db::TreatmentPlan& r) {
  ObjectWriter w(out);
  w.field("id", r.id);
  w.field("patient_id", r.patient_id);
  w.field("created_visit_id", r.created_visit_id);
  w.field("started_on", r.started_on);
  w.field("ends_on", r.ends_on);
  w.field("status", r.status);
  w.field("formula_json", r.formula_json);
  w.field("acupoints_json", r.acupoints_json);
  w.field("acupuncture_cadence", r.acupuncture_cadence);
  w.field("herb_cadence_days", r.herb_cadence_days);
  w.field("notes", r.notes);
  w.field("created_at", r.created_at);
}

void to_json(std::string& out, const db::PlanSession& r) {
  ObjectWriter w(out);
  w.field("id", r.id);
  w.field("plan_id", r.plan_id);
  w.field("patient_id", r.patient_id);
  w.field("kind", r.kind);
  w.field("scheduled_date", r.scheduled_date);
  w.field("scheduled_time", r.scheduled_time);
  w.field("duration_min", r.duration_min);
  w.field("completed_at", r.completed_at);
  w.field("notes", r.notes);
}

void to_json(std::string& out, const db::ScheduledSession& r) {
  ObjectWriter w(out);
  w.field("id", r.id);
  w.field("plan_id", r.plan_id);
  w.field("patient_id", r.patient_id);
  w.field("patient_name", r.patient_name);
  w.field("kind", r.kind);
  w.field("scheduled_date", r.scheduled_date);
  w.field("scheduled_time", r.scheduled_time);
  w.field("duration_min", r.duration_min);
  w.field("completed_at", r.completed_at);
  w.field("notes", r.notes);
}

void to_json(std::string& out, const db::ClinicProfile& r) {
  ObjectWriter w(out);
  w.field("id", r.id);
  w.field("clinic_name", r.clinic_name);
  w.field("clinic_address", r.clinic_address);
  w.field("clinic_address_street", r.clinic_address_street);
  w.field("clinic_address_city", r.clinic_address_city);
  w.field("clinic_address_state", r.clinic_address_state);
  w.field("clinic_address_zip", r.clinic_address_zip);
  w.field("clinic_phone", r.clinic_phone);
  w.field("clinic_fax", r.clinic_fax);
  w.field("provider_name", r.provider_name);
  w.field("provider_first_name", r.provider_first_name);
  w.field("provider_last_name", r.provider_last_name);
  w.field("provider_credentials", r.provider_credentials);
  w.field("npi_number", r.npi_number);
  w.field("state_license", r.state_license);
  w.field("tax_id", r.tax_id);
  w.field("oa_submitter_id", r.oa_submitter_id);
  w.field("default_cpt_codes", r.default_cpt_codes);
  w.field("updated_at", r.updated_at);
}

void to_json(std::string& out, const ClaimFile& r) {
  ObjectWriter w(out);
  w.field("filename", r.filename);
  w.field("path", r.path);
  w.field("size_bytes", r.size_bytes);
  w.field("created_at", r.created_at);
}

}  // namespace lgv
