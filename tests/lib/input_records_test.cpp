// Decoding of the seven `data` records: object form, array form, and the order in which faults
// are reported.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "expect_helpers.hpp"
#include "lib/input_records.hpp"

namespace lgv {
namespace {

using nlohmann::json;

// One tag for each record type that reason_for can decode.
enum class Rec { PatientCreate, PatientUpdate, VisitCreate, VisitBilling, PlanCreate, PlanUpdate, Clinic };

// The reason decoding gives, or "ok".
std::string reason_for(Rec rec, const std::string& text) {
  // json::parse throws on malformed text, so every case must be valid JSON.
  const json v = json::parse(text);
  // The generic lambda accepts every decode result type used below.
  const auto reason = [](const auto& decoded) { return decoded ? std::string("ok") : decoded.error(); };
  switch (rec) {
    case Rec::PatientCreate:
      return reason(decode_record<db::PatientCreate>(v));
    case Rec::PatientUpdate:
      return reason(decode_record<db::PatientUpdate>(v));
    case Rec::VisitCreate:
      return reason(decode_record<db::VisitCreate>(v));
    case Rec::VisitBilling:
      return reason(decode_record<db::VisitBillingUpdate>(v));
    case Rec::PlanCreate:
      return reason(decode_record<db::TreatmentPlanCreate>(v));
    case Rec::PlanUpdate:
      return reason(decode_record<db::TreatmentPlanUpdate>(v));
    case Rec::Clinic:
      return reason(decode_record<db::ClinicProfileUpdate>(v));
  }
  // Reached only for a value outside the enumerators; the function needs a return on that path.
  return "unreachable";
}

// Builds JSON array text: head elements verbatim, then `nulls` nulls, then the optional tail.
// Example: array_of({"\"n\""}, 18, "1") gives ["n", 18 nulls, 1], 20 elements in all.
std::string array_of(std::initializer_list<std::string> head, int nulls, const char* tail = nullptr) {
  std::string s = "[";
  bool first = true;
  const auto add = [&](const std::string& e) {
    if (!first) s += ',';
    first = false;
    s += e;
  };
  for (const auto& e : head) add(e);
  for (int i = 0; i < nulls; ++i) add("null");
  if (tail) add(tail);
  return s + "]";
}

// The three required plan members as object-member text, spliced after an opening brace.
constexpr const char* kPlanRequired = R"("patient_id":"p","created_visit_id":"v","started_on":"2024-03-05")";

struct Case {
  Rec rec;
  std::string data;
  std::string reason;
};

TEST(InputRecords, FaultsAreReportedExactlyAndInOrder) {
  // plan_ok has no closing brace; each case appends one more member and the brace, and a repeated
  // key replaces the earlier value.
  const std::string plan_ok =
      std::string("{") + kPlanRequired + R"(,"weeks":4,"acupuncture_cadence":2,"herb_cadence_days":7)";
  // Object form: a wrongly typed member outranks a missing field, and among several wrong members
  // the last in the text is named; missing fields are named in declared order. Array form:
  // elements are type-checked in order before length, so too short reports "with N elements" and
  // too long "fewer elements". Integers must be whole and within i32, so 4.0 and 2147483648 fail,
  // and camelCase keys never count as the snake_case fields.
  const Case cases[] = {
      // treatment-plan create
      {Rec::PlanCreate, "{}", "missing field `patient_id`"},
      {Rec::PlanCreate, std::string("{") + kPlanRequired + R"(,"weeks":4,"acupuncture_cadence":2})",
       "missing field `herb_cadence_days`"},
      {Rec::PlanCreate, std::string("{") + kPlanRequired + R"(,"herb_cadence_days":7})",
       "missing field `weeks`"},
      {Rec::PlanCreate, R"({"weeks":"4"})", R"(invalid type: string "4", expected i32)"},
      {Rec::PlanCreate, plan_ok + R"(,"weeks":4.0})", "invalid type: floating point `4.0`, expected i32"},
      {Rec::PlanCreate, plan_ok + R"(,"weeks":2147483648})",
       "invalid value: integer `2147483648`, expected i32"},
      {Rec::PlanCreate, plan_ok + R"(,"herb_cadence_days":null})", "invalid type: null, expected i32"},
      {Rec::PlanCreate, R"({"patient_id":1,"acupoints_json":2})",
       "invalid type: integer `2`, expected a string"},
      {Rec::PlanCreate, R"({"patientId":"p","created_visit_id":"v"})", "missing field `patient_id`"},
      {Rec::PlanCreate, plan_ok + R"(,"formula_json":{"herbs":[]}})", "invalid type: map, expected a string"},
      {Rec::PlanCreate, plan_ok + R"(,"visit_duration_min":true})",
       "invalid type: boolean `true`, expected i32"},
      {Rec::PlanCreate, R"(["p","v","d"])",
       "invalid length 3, expected struct TreatmentPlanCreate with 11 elements"},
      {Rec::PlanCreate, R"(["p","v","d",4,null,null,2,7,null,null,null,"x"])",
       "invalid length 12, expected fewer elements in array"},
      {Rec::PlanCreate, R"(["p","v","d","4"])", R"(invalid type: string "4", expected i32)"},
      {Rec::PlanCreate, R"("plan")", R"(invalid type: string "plan", expected struct TreatmentPlanCreate)"},
      // treatment-plan update
      {Rec::PlanUpdate, "null", "invalid type: null, expected struct TreatmentPlanUpdate"},
      {Rec::PlanUpdate, "{}", "missing field `id`"},
      {Rec::PlanUpdate, R"({"id":null})", "invalid type: null, expected a string"},
      {Rec::PlanUpdate, R"(["x"])", "invalid length 1, expected struct TreatmentPlanUpdate with 8 elements"},
      {Rec::PlanUpdate, "[]", "invalid length 0, expected struct TreatmentPlanUpdate with 8 elements"},
      // patients
      {Rec::PatientCreate, "{}", "missing field `name`"},
      {Rec::PatientCreate, R"({"name":null})", "invalid type: null, expected a string"},
      {Rec::PatientCreate, R"({"Name":"x","firstName":"y"})", "missing field `name`"},
      {Rec::PatientCreate, R"({"phone":5})", "invalid type: integer `5`, expected a string"},
      {Rec::PatientCreate, R"({"name":"n","phone":5,"address":6})",
       "invalid type: integer `6`, expected a string"},
      {Rec::PatientCreate, R"({"name":"n","address":{"city":"x"}})", "invalid type: map, expected a string"},
      {Rec::PatientCreate, R"(["n"])", "invalid length 1, expected struct PatientCreate with 19 elements"},
      {Rec::PatientCreate, array_of({}, 19), "invalid type: null, expected a string"},
      {Rec::PatientCreate, array_of({"\"n\""}, 18, "1"),
       "invalid length 20, expected fewer elements in array"},
      {Rec::PatientCreate, R"("x")", R"(invalid type: string "x", expected struct PatientCreate)"},
      {Rec::PatientUpdate, "[]", "invalid length 0, expected struct PatientUpdate with 19 elements"},
      {Rec::PatientUpdate, "null", "invalid type: null, expected struct PatientUpdate"},
      {Rec::PatientUpdate, R"({"notes":[]})", "invalid type: sequence, expected a string"},
      // visits
      {Rec::VisitCreate, "{}", "missing field `patient_id`"},
      {Rec::VisitCreate, R"({"patient_id":"p"})", "missing field `date`"},
      {Rec::VisitCreate, R"({"date":5})", "invalid type: integer `5`, expected a string"},
      {Rec::VisitCreate, R"({"patient_id":"p","date":"d","time":5,"duration_min":"x"})",
       R"(invalid type: string "x", expected i32)"},
      {Rec::VisitCreate, R"({"patientId":"p","date":"d"})", "missing field `patient_id`"},
      {Rec::VisitCreate, R"({"patient_id":"p","date":"d","symptoms":{"a":1}})",
       "invalid type: map, expected a string"},
      {Rec::VisitCreate, R"({"patient_id":"p","date":"d","duration_min":45.0})",
       "invalid type: floating point `45.0`, expected i32"},
      {Rec::VisitCreate, R"({"patient_id":"p","date":"d","duration_min":2147483648})",
       "invalid value: integer `2147483648`, expected i32"},
      {Rec::VisitCreate, R"({"patient_id":"p","date":"d","pain_scale_pre":-2147483649})",
       "invalid value: integer `-2147483649`, expected i32"},
      {Rec::VisitCreate, R"({"patient_id":"p","date":"d","pain_scale_pre":"7"})",
       R"(invalid type: string "7", expected i32)"},
      {Rec::VisitCreate, R"(["p","d"])", "invalid length 2, expected struct VisitCreate with 12 elements"},
      {Rec::VisitCreate, array_of({"\"p\"", "\"d\""}, 10, "{}"),
       "invalid length 13, expected fewer elements in array"},
      {Rec::VisitCreate, array_of({"\"p\"", "null"}, 10), "invalid type: null, expected a string"},
      {Rec::VisitCreate, R"("v")", R"(invalid type: string "v", expected struct VisitCreate)"},
      {Rec::VisitBilling, "[]", "invalid length 0, expected struct VisitBillingUpdate with 10 elements"},
      {Rec::VisitBilling, "null", "invalid type: null, expected struct VisitBillingUpdate"},
      {Rec::VisitBilling, R"({"report_draft":1,"cpt_codes":[]})",
       "invalid type: sequence, expected a string"},
      // clinic profile
      {Rec::Clinic, R"({"tax_id":5,"clinic_fax":true})", "invalid type: boolean `true`, expected a string"},
      {Rec::Clinic, array_of({}, 16),
       "invalid length 16, expected struct ClinicProfileUpdate with 17 elements"},
      {Rec::Clinic, array_of({}, 17, "1"), "invalid length 18, expected fewer elements in array"},
      {Rec::Clinic, array_of({"\"a\"", "\"b\"", "3"}, 15), "invalid type: integer `3`, expected a string"},
      {Rec::Clinic, "[]", "invalid length 0, expected struct ClinicProfileUpdate with 17 elements"},
      {Rec::Clinic, "5", "invalid type: integer `5`, expected struct ClinicProfileUpdate"},
      {Rec::Clinic, "null", "invalid type: null, expected struct ClinicProfileUpdate"},
  };
  // A mismatch prints the input text beside the reason.
  for (const auto& c : cases) EXPECT_EQ(reason_for(c.rec, c.data), c.reason) << c.data;
}

TEST(InputRecords, ShapesThatDecode) {
  const Case cases[] = {
      {Rec::PlanCreate, R"(["p","v","d",4,null,null,2,7,null,null,null])", "ok"},
      {Rec::PlanUpdate, array_of({"\"x\""}, 7), "ok"},
      {Rec::PatientUpdate, array_of({}, 19), "ok"},
      {Rec::PatientCreate, array_of({"\"n\""}, 18), "ok"},
      {Rec::VisitCreate, array_of({"\"p\"", "\"d\""}, 10), "ok"},
      {Rec::VisitBilling, array_of({}, 10), "ok"},
      {Rec::VisitBilling, R"({"unknown":{"deep":[1]},"id":5})", "ok"},
      {Rec::Clinic, array_of({}, 17), "ok"},
      {Rec::Clinic, "{}", "ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(reason_for(c.rec, c.data), c.reason) << c.data;
}

TEST(InputRecords, ObjectFormValues) {
  // The last of two repeated keys wins; extra keys and camelCase keys are skipped.
  auto plan = decode_record<db::TreatmentPlanCreate>(
      json::parse(std::string("{") + kPlanRequired +
                  R"(,"weeks":2,"weeks":4,"acupuncture_cadence":-1,"herb_cadence_days":2147483647,)"
                  R"("status":"x","ends_on":5,"id":[],"visit_duration_min":null,"visitTime":"09:00"})"));
  ASSERT_TRUE(plan) << test::error_of(plan);
  // Of the repeated keys, the later value 4 wins.
  EXPECT_EQ(plan->weeks, 4);
  // Any i32 is accepted, negative or at the maximum 2147483647; no narrower range is checked.
  EXPECT_EQ(plan->acupuncture_cadence, -1);
  EXPECT_EQ(plan->herb_cadence_days, 2147483647);
  EXPECT_EQ(plan->started_on, "2024-03-05");
  // An explicit null leaves an optional field absent, and the camelCase "visitTime" is skipped, so
  // visit_time stays absent.
  EXPECT_FALSE(plan->visit_duration_min);
  EXPECT_FALSE(plan->visit_time);
  EXPECT_FALSE(plan->formula_json);

  auto update = decode_record<db::TreatmentPlanUpdate>(
      json::parse(R"({"id":"t1","acupuncture_cadence":null,"session_duration_min":-2147483648})"));
  ASSERT_TRUE(update);
  EXPECT_EQ(update->id, "t1");
  EXPECT_FALSE(update->acupuncture_cadence);
  // The i32 minimum, -2147483648, decodes as well.
  EXPECT_EQ(update->session_duration_min, -2147483648);

  auto patient = decode_record<db::PatientUpdate>(
      json::parse(R"({"name":null,"notes":"","name":null,"address":"{\"city\":\"x\"}"})"));
  ASSERT_TRUE(patient);
  EXPECT_FALSE(patient->name);
  EXPECT_EQ(patient->notes, "");
  EXPECT_EQ(patient->address, R"({"city":"x"})");

  // A required field may be the empty string; only its presence and type are checked.
  auto created = decode_record<db::PatientCreate>(json::parse(R"({"name":"","id":"x","created_at":1})"));
  ASSERT_TRUE(created);
  EXPECT_EQ(created->name, "");

  auto visit = decode_record<db::VisitCreate>(json::parse(
      R"({"patient_id":"p","date":"not a date","pain_scale_pre":-3,"duration_min":0,"diagnosis":{}})"));
  ASSERT_TRUE(visit);
  EXPECT_EQ(visit->date, "not a date");
  EXPECT_EQ(visit->pain_scale_pre, -3);
  EXPECT_EQ(visit->duration_min, 0);

  auto clinic = decode_record<db::ClinicProfileUpdate>(json::parse(
      R"({"clinic_name":"A","clinic_name":"B","clinicName":"C","npi_number":"abc","id":"default"})"));
  ASSERT_TRUE(clinic);
  // B, the later of the two snake_case values, wins; the camelCase C is skipped.
  EXPECT_EQ(clinic->clinic_name, "B");
  EXPECT_EQ(clinic->npi_number, "abc");
  EXPECT_FALSE(clinic->tax_id);
}

TEST(InputRecords, ArrayFormFillsFieldsByPosition) {
  // Array positions follow the record's declared field order, all 12 filled here.
  auto visit = decode_record<db::VisitCreate>(
      json::parse(R"(["p","d","09:00",45,"cc","s","t","pu","n",3,"ins","plan"])"));
  ASSERT_TRUE(visit);
  EXPECT_EQ(visit->time, "09:00");
  EXPECT_EQ(visit->duration_min, 45);
  EXPECT_EQ(visit->notes, "n");
  EXPECT_EQ(visit->pain_scale_pre, 3);
  EXPECT_EQ(visit->insurance_plan_id, "plan");

  auto billing =
      decode_record<db::VisitBillingUpdate>(json::parse(R"([1,2,"a","b","c","d","e","f","g","h"])"));
  ASSERT_TRUE(billing);
  EXPECT_EQ(billing->pain_scale_post, 2);
  EXPECT_EQ(billing->report_draft_en, "h");
}

TEST(InputRecords, DataArgumentLookup) {
  // Only the lowercase key "data" counts, so "Data" leaves the argument missing.
  const json no_data = json::parse(R"({"Data":{}})");
  auto missing =
      decode_record_arg<db::TreatmentPlanCreate>(CommandArgs::json(no_data), "create_treatment_plan", "data");
  // The reason is wrapped as "invalid args `<key>` for command `<command>`: " followed by the
  // inner message.
  EXPECT_EQ(test::error_of(missing),
            "invalid args `data` for command `create_treatment_plan`: command "
            "create_treatment_plan missing required key data");
  // A bytes payload has no keys at all, which gets its own message naming the payload kind.
  auto raw =
      decode_record_arg<db::ClinicProfileUpdate>(CommandArgs::raw_bytes(), "upsert_clinic_profile", "data");
  EXPECT_EQ(test::error_of(raw),
            "invalid args `data` for command `upsert_clinic_profile`: command "
            "upsert_clinic_profile expected a value for key data but the IPC call used a bytes "
            "payload");
  // The key is present but its record lacks `name`, so the decode fault is wrapped the same way.
  const json empty = json::object({{"data", json::object()}});
  auto create = decode_record_arg<db::PatientCreate>(CommandArgs::json(empty), "create_patient", "data");
  EXPECT_EQ(test::error_of(create), "invalid args `data` for command `create_patient`: missing field `name`");
}

}  // namespace
}  // namespace lgv
