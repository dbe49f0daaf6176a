#include "lib/input_records.hpp"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "lib/arg_messages.hpp"

namespace lgv {
namespace {

using db::OptInt;
using db::OptText;

template <class R>
using Slot = std::variant<std::string R::*, OptText R::*, std::int32_t R::*, OptInt R::*>;

template <class R>
struct Field {
  std::string_view key;
  Slot<R> slot;
  // Plain texts and integers are required; the optional kinds never are.
  bool required() const { return slot.index() == 0 || slot.index() == 2; }
};

template <class R, std::size_t N>
struct RecordTable {
  std::string_view name;  // "PatientCreate"
  std::array<Field<R>, N> fields;
};

// Decodes `v` into the record field `slot` names.
template <class R>
Decoded<void> decode_field(R& record, const Slot<R>& slot, const nlohmann::json& v) {
  return std::visit(
      [&](auto member) -> Decoded<void> {
        using T = std::remove_reference_t<decltype(record.*member)>;
        if constexpr (std::is_same_v<T, std::string>) {
          auto d = value::text(v);
          if (!d) return std::unexpected(std::move(d.error()));
          record.*member = std::move(*d);
        } else if constexpr (std::is_same_v<T, OptText>) {
          auto d = value::opt_text(v);
          if (!d) return std::unexpected(std::move(d.error()));
          record.*member = std::move(*d);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
          auto d = value::i32(v);
          if (!d) return std::unexpected(std::move(d.error()));
          record.*member = *d;
        } else {
          auto d = value::opt_i32(v);
          if (!d) return std::unexpected(std::move(d.error()));
          record.*member = *d;
        }
        return {};
      },
      slot);
}

template <class R, std::size_t N>
Decoded<R> decode_object(const RecordTable<R, N>& table, const nlohmann::json::object_t& obj) {
  R record{};
  std::bitset<N> seen;
  // The object is a map: its entries come in ascending byte order of the key, one per key.
  for (const auto& [key, v] : obj) {
    for (std::size_t i = 0; i < N; ++i) {
      if (table.fields[i].key != key) continue;
      if (auto ok = decode_field(record, table.fields[i].slot, v); !ok) {
        return std::unexpected(std::move(ok.error()));
      }
      seen.set(i);
      break;
    }
  }
  for (std::size_t i = 0; i < N; ++i) {
    if (table.fields[i].required() && !seen.test(i)) {
      return std::unexpected(msg::missing_field(table.fields[i].key));
    }
  }
  return record;
}

template <class R, std::size_t N>
Decoded<R> decode_array(const RecordTable<R, N>& table, const nlohmann::json::array_t& arr) {
  R record{};
  for (std::size_t i = 0; i < N; ++i) {
    if (arr.size() == i) {
      return std::unexpected(msg::invalid_length(
          i, "struct " + std::string(table.name) + " with " + std::to_string(N) + " elements"));
    }
    if (auto ok = decode_field(record, table.fields[i].slot, arr[i]); !ok) {
      return std::unexpected(std::move(ok.error()));
    }
  }
  if (arr.size() > N) return std::unexpected(msg::invalid_length(arr.size(), "fewer elements in array"));
  return record;
}

template <class R, std::size_t N>
Decoded<R> decode_with(const RecordTable<R, N>& table, const nlohmann::json& v) {
  if (v.is_object()) return decode_object(table, v.get_ref<const nlohmann::json::object_t&>());
  if (v.is_array()) return decode_array(table, v.get_ref<const nlohmann::json::array_t&>());
  return std::unexpected(msg::invalid_type(v, "struct " + std::string(table.name)));
}

// ---- the field tables (declared order = array positions) ----------------------------------

#define LGV_F(R, f) \
  Field<db::R> {    \
#f, &db::R::f   \
  }

constexpr RecordTable<db::PatientCreate, 19> kPatientCreate{
    "PatientCreate",
    {LGV_F(PatientCreate, name), LGV_F(PatientCreate, first_name), LGV_F(PatientCreate, last_name),
     LGV_F(PatientCreate, dob), LGV_F(PatientCreate, gender), LGV_F(PatientCreate, constitution),
     LGV_F(PatientCreate, allergies), LGV_F(PatientCreate, notes), LGV_F(PatientCreate, insurance_id),
     LGV_F(PatientCreate, insurance_policy), LGV_F(PatientCreate, insurance_group),
     LGV_F(PatientCreate, insurance_plan_id), LGV_F(PatientCreate, phone), LGV_F(PatientCreate, email),
     LGV_F(PatientCreate, address), LGV_F(PatientCreate, medical_history),
     LGV_F(PatientCreate, emergency_contact), LGV_F(PatientCreate, insurance_card_front),
     LGV_F(PatientCreate, insurance_card_back)}};

constexpr RecordTable<db::PatientUpdate, 19> kPatientUpdate{
    "PatientUpdate",
    {LGV_F(PatientUpdate, name), LGV_F(PatientUpdate, first_name), LGV_F(PatientUpdate, last_name),
     LGV_F(PatientUpdate, dob), LGV_F(PatientUpdate, gender), LGV_F(PatientUpdate, constitution),
     LGV_F(PatientUpdate, allergies), LGV_F(PatientUpdate, notes), LGV_F(PatientUpdate, insurance_id),
     LGV_F(PatientUpdate, insurance_policy), LGV_F(PatientUpdate, insurance_group),
     LGV_F(PatientUpdate, insurance_plan_id), LGV_F(PatientUpdate, phone), LGV_F(PatientUpdate, email),
     LGV_F(PatientUpdate, address), LGV_F(PatientUpdate, medical_history),
     LGV_F(PatientUpdate, emergency_contact), LGV_F(PatientUpdate, insurance_card_front),
     LGV_F(PatientUpdate, insurance_card_back)}};

constexpr RecordTable<db::VisitCreate, 12> kVisitCreate{
    "VisitCreate",
    {LGV_F(VisitCreate, patient_id), LGV_F(VisitCreate, date), LGV_F(VisitCreate, time),
     LGV_F(VisitCreate, duration_min), LGV_F(VisitCreate, chief_complaint), LGV_F(VisitCreate, symptoms),
     LGV_F(VisitCreate, tongue), LGV_F(VisitCreate, pulse), LGV_F(VisitCreate, notes),
     LGV_F(VisitCreate, pain_scale_pre), LGV_F(VisitCreate, insurer_id),
     LGV_F(VisitCreate, insurance_plan_id)}};

constexpr RecordTable<db::VisitBillingUpdate, 10> kVisitBillingUpdate{
    "VisitBillingUpdate",
    {LGV_F(VisitBillingUpdate, pain_scale_pre), LGV_F(VisitBillingUpdate, pain_scale_post),
     LGV_F(VisitBillingUpdate, treatment_start), LGV_F(VisitBillingUpdate, treatment_end),
     LGV_F(VisitBillingUpdate, icd10_codes), LGV_F(VisitBillingUpdate, cpt_codes),
     LGV_F(VisitBillingUpdate, insurer_id), LGV_F(VisitBillingUpdate, insurance_plan_id),
     LGV_F(VisitBillingUpdate, report_draft), LGV_F(VisitBillingUpdate, report_draft_en)}};

constexpr RecordTable<db::TreatmentPlanCreate, 11> kTreatmentPlanCreate{
    "TreatmentPlanCreate",
    {LGV_F(TreatmentPlanCreate, patient_id), LGV_F(TreatmentPlanCreate, created_visit_id),
     LGV_F(TreatmentPlanCreate, started_on), LGV_F(TreatmentPlanCreate, weeks),
     LGV_F(TreatmentPlanCreate, formula_json), LGV_F(TreatmentPlanCreate, acupoints_json),
     LGV_F(TreatmentPlanCreate, acupuncture_cadence), LGV_F(TreatmentPlanCreate, herb_cadence_days),
     LGV_F(TreatmentPlanCreate, notes), LGV_F(TreatmentPlanCreate, visit_time),
     LGV_F(TreatmentPlanCreate, visit_duration_min)}};

constexpr RecordTable<db::TreatmentPlanUpdate, 8> kTreatmentPlanUpdate{
    "TreatmentPlanUpdate",
    {LGV_F(TreatmentPlanUpdate, id), LGV_F(TreatmentPlanUpdate, formula_json),
     LGV_F(TreatmentPlanUpdate, acupoints_json), LGV_F(TreatmentPlanUpdate, acupuncture_cadence),
     LGV_F(TreatmentPlanUpdate, herb_cadence_days), LGV_F(TreatmentPlanUpdate, notes),
     LGV_F(TreatmentPlanUpdate, session_time), LGV_F(TreatmentPlanUpdate, session_duration_min)}};

constexpr RecordTable<db::ClinicProfileUpdate, 17> kClinicProfileUpdate{
    "ClinicProfileUpdate",
    {LGV_F(ClinicProfileUpdate, clinic_name), LGV_F(ClinicProfileUpdate, clinic_address),
     LGV_F(ClinicProfileUpdate, clinic_address_street), LGV_F(ClinicProfileUpdate, clinic_address_city),
     LGV_F(ClinicProfileUpdate, clinic_address_state), LGV_F(ClinicProfileUpdate, clinic_address_zip),
     LGV_F(ClinicProfileUpdate, clinic_phone), LGV_F(ClinicProfileUpdate, clinic_fax),
     LGV_F(ClinicProfileUpdate, provider_name), LGV_F(ClinicProfileUpdate, provider_first_name),
     LGV_F(ClinicProfileUpdate, provider_last_name), LGV_F(ClinicProfileUpdate, provider_credentials),
     LGV_F(ClinicProfileUpdate, npi_number), LGV_F(ClinicProfileUpdate, state_license),
     LGV_F(ClinicProfileUpdate, tax_id), LGV_F(ClinicProfileUpdate, oa_submitter_id),
     LGV_F(ClinicProfileUpdate, default_cpt_codes)}};

#undef LGV_F

template <class R>
const auto& table_of() {
  if constexpr (std::is_same_v<R, db::PatientCreate>)
    return kPatientCreate;
  else if constexpr (std::is_same_v<R, db::PatientUpdate>)
    return kPatientUpdate;
  else if constexpr (std::is_same_v<R, db::VisitCreate>)
    return kVisitCreate;
  else if constexpr (std::is_same_v<R, db::VisitBillingUpdate>)
    return kVisitBillingUpdate;
  else if constexpr (std::is_same_v<R, db::TreatmentPlanCreate>)
    return kTreatmentPlanCreate;
  else if constexpr (std::is_same_v<R, db::TreatmentPlanUpdate>)
    return kTreatmentPlanUpdate;
  else
    return kClinicProfileUpdate;
}

}  // namespace

template <class R>
Decoded<R> decode_record(const nlohmann::json& value) {
  return decode_with(table_of<R>(), value);
}

template <class R>
Decoded<R> decode_record_arg(const CommandArgs& args, std::string_view cmd, std::string_view key) {
  auto found = find_arg(args, cmd, key);
  if (!found) return std::unexpected(std::move(found.error()));
  if (*found == nullptr) return std::unexpected(msg::rejection(key, cmd, msg::missing_key(cmd, key)));
  auto record = decode_record<R>(**found);
  if (!record) return std::unexpected(msg::rejection(key, cmd, record.error()));
  return record;
}

#define LGV_INSTANTIATE(R)                                             \
  template Decoded<db::R> decode_record<db::R>(const nlohmann::json&); \
  template Decoded<db::R> decode_record_arg<db::R>(const CommandArgs&, std::string_view, std::string_view);
LGV_INSTANTIATE(PatientCreate)
LGV_INSTANTIATE(PatientUpdate)
LGV_INSTANTIATE(VisitCreate)
LGV_INSTANTIATE(VisitBillingUpdate)
LGV_INSTANTIATE(TreatmentPlanCreate)
LGV_INSTANTIATE(TreatmentPlanUpdate)
LGV_INSTANTIATE(ClinicProfileUpdate)
#undef LGV_INSTANTIATE

}  // namespace lgv
