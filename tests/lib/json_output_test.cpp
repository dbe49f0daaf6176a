// The compact JSON of answers: string escaping and the key order of every output record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lib/json_write.hpp"
#include "lib/record_json.hpp"

namespace lgv {
namespace {

TEST(JsonString, EscapesOnlyWhatMustBeEscaped) {
  // Each pair is an input and the exact quoted text json_string must return for it. The
  // control-byte input is built with an explicit length of 3 because a plain literal would stop at
  // its first zero byte.
  const std::pair<std::string, std::string> cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"/\x7f", "\"/\x7f\""},
      {"王芳 é", "\"王芳 é\""},
      {R"({"a":[1,"x"]})", R"("{\"a\":[1,\"x\"]}")"},
      {"bad\xff"
       "end",
       "\"bad\xEF\xBF\xBD"
       "end\""},  // ill-formed UTF-8 never leaves as such
  };
  // Streaming the input into the failure message shows which case broke.
  for (const auto& [text, expected] : cases) EXPECT_EQ(json_string(text), expected) << text;
}

// append_json_int and append_json_uint append to the string rather than replace it, so three calls
// build one line. The values are the smallest 32-bit int and the largest 64-bit unsigned, which
// must come out digit for digit with no exponent or suffix.
TEST(JsonNumbers, PlainDecimal) {
  std::string out;
  append_json_int(out, -2147483648LL);
  out += ' ';
  append_json_int(out, 0);
  out += ' ';
  append_json_uint(out, 18446744073709551615ULL);
  EXPECT_EQ(out, "-2147483648 0 18446744073709551615");
}

// Wraps the append-style to_json so that a record can be compared as one whole string.
template <class R>
std::string json_of(const R& r) {
  std::string out;
  to_json(out, r);
  return out;
}

// The keys of a written object in the order they were written.
std::vector<std::string> keys_in_order(const std::string& text) {
  std::vector<std::string> keys;
  // ordered_json keeps members in parse order, where plain nlohmann::json would sort the keys and
  // hide the writer's order. Malformed text throws, which fails the test.
  auto j = nlohmann::ordered_json::parse(text);
  for (auto& [k, v] : j.items()) keys.push_back(k);
  return keys;
}

// Only id, name and created_at are set, yet every optional field is still written, as null, in a
// fixed place, and created_at comes last.
TEST(RecordJson, PatientWithNameAloneCarriesEveryKey) {
  db::Patient p;
  p.id = "p1";
  p.name = "王芳";
  p.created_at = "2024-03-05T10:00:00+00:00";
  EXPECT_EQ(json_of(p), R"({"id":"p1","name":"王芳","first_name":null,"last_name":null,"dob":null,)"
                        R"("gender":null,"constitution":null,"allergies":null,"notes":null,)"
                        R"("insurance_id":null,"insurance_policy":null,"insurance_group":null,)"
                        R"("insurance_plan_id":null,"phone":null,"email":null,"address":null,)"
                        R"("medical_history":null,"emergency_contact":null,"insurance_card_front":null,)"
                        R"("insurance_card_back":null,"created_at":"2024-03-05T10:00:00+00:00"})");
}

// Unset optional fields become null, but values that are set stay as they are even when empty,
// zero or negative, so "" is not turned into null and 0 is not dropped.
TEST(RecordJson, VisitKeepsEmptyTextZeroAndNegativeNumbers) {
  db::Visit v;
  v.id = "v1";
  v.patient_id = "p1";
  v.date = "2024-03-05";
  v.time = "";
  v.duration_min = 0;
  v.pain_scale_pre = -3;
  v.notes = "line\nquote\" back\\";
  v.diagnosis = R"({"pattern":"Qi"})";
  v.created_at = "t";
  const std::string text = json_of(v);
  EXPECT_EQ(keys_in_order(text), (std::vector<std::string>{"id",
                                                           "patient_id",
                                                           "date",
                                                           "time",
                                                           "duration_min",
                                                           "chief_complaint",
                                                           "symptoms",
                                                           "tongue",
                                                           "pulse",
                                                           "diagnosis",
                                                           "treatment_plan",
                                                           "notes",
                                                           "pain_scale_pre",
                                                           "pain_scale_post",
                                                           "treatment_start",
                                                           "treatment_end",
                                                           "icd10_codes",
                                                           "cpt_codes",
                                                           "insurer_id",
                                                           "insurance_plan_id",
                                                           "report_draft",
                                                           "report_draft_en",
                                                           "created_at"}));
  // Substring checks on the raw text pin neighbouring keys, so they also prove that the separators
  // carry no spaces.
  EXPECT_NE(text.find(R"("time":"","duration_min":0,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("pain_scale_pre":-3,"pain_scale_post":null,)"), std::string::npos);
  // Text that is itself JSON is written as an escaped string, not embedded as an object.
  EXPECT_NE(text.find(R"("diagnosis":"{\"pattern\":\"Qi\"}")"), std::string::npos);
  // The page reads back exactly the stored text.
  EXPECT_EQ(nlohmann::json::parse(text)["notes"], "line\nquote\" back\\");
}

// Fields left at their defaults show two behaviours: plain strings such as patient_id come out as
// "", while optional ones such as formula_json come out as null.
TEST(RecordJson, PlanSessionScheduledSessionProfileAndClaimFile) {
  db::TreatmentPlan plan;
  plan.id = "t";
  plan.acupuncture_cadence = 2;
  plan.herb_cadence_days = 7;
  EXPECT_EQ(json_of(plan), R"({"id":"t","patient_id":"","created_visit_id":"","started_on":"","ends_on":"",)"
                           R"("status":"","formula_json":null,"acupoints_json":null,"acupuncture_cadence":2,)"
                           R"("herb_cadence_days":7,"notes":null,"created_at":""})");

  db::PlanSession s;
  s.id = "s";
  s.duration_min = 60;
  // A plan session writes the same keys as the scheduled session checked next, apart from
  // patient_name.
  EXPECT_EQ(json_of(s), R"({"id":"s","plan_id":"","patient_id":"","kind":"","scheduled_date":"",)"
                        R"("scheduled_time":null,"duration_min":60,"completed_at":null,"notes":null})");

  db::ScheduledSession ss;
  ss.patient_name = "N";
  // ScheduledSession places patient_name right after patient_id; otherwise its key order matches
  // PlanSession's above.
  EXPECT_EQ(keys_in_order(json_of(ss)),
            (std::vector<std::string>{"id", "plan_id", "patient_id", "patient_name", "kind", "scheduled_date",
                                      "scheduled_time", "duration_min", "completed_at", "notes"}));

  db::ClinicProfile cp;
  cp.id = "default";
  cp.updated_at = "u";
  EXPECT_EQ(keys_in_order(json_of(cp)),
            (std::vector<std::string>{
                "id", "clinic_name", "clinic_address", "clinic_address_street", "clinic_address_city",
                "clinic_address_state", "clinic_address_zip", "clinic_phone", "clinic_fax", "provider_name",
                "provider_first_name", "provider_last_name", "provider_credentials", "npi_number",
                "state_license", "tax_id", "oa_submitter_id", "default_cpt_codes", "updated_at"}));

  // ClaimFile is built positionally as filename, path, size and time. A size of 0 stays 0, and
  // created_at is written as a bare number rather than a string.
  EXPECT_EQ(json_of(ClaimFile{"a.x12", "/d/claims/p/a.x12", 0, 1709632800}),
            R"({"filename":"a.x12","path":"/d/claims/p/a.x12","size_bytes":0,"created_at":1709632800})");
}

}  // namespace
}  // namespace lgv
