// Every command family against a real record store: exact answers and the handlers' own
// failure texts, through the page-call path.
#include <gtest/gtest.h>

#include <regex>

#include <nlohmann/json.hpp>

#include "db_fixture.hpp"

namespace lgv {
namespace {

using nlohmann::json;

// These helpers create records through the page path with ok(), so a helper call that fails also
// fails the test.
class Commands : public test::DbFixture {
 protected:
  std::string new_patient(const std::string& data = R"({"name":"王芳"})") {
    // The data text is spliced into the request raw, so it must itself be a JSON object.
    return ok("create_patient", R"({"data":)" + data + "}")["id"];
  }
  std::string new_visit(const std::string& patient) {
    return ok("create_visit", json{{"data", {{"patient_id", patient}, {"date", "2024-03-05"}}}}.dump())["id"];
  }
  // A two-week plan with acupuncture cadence 2, a herb refill every 7 days and a formula given as
  // a JSON string. It starts on 2024-03-04 unless told otherwise.
  json new_plan(const std::string& patient, const std::string& visit,
                const std::string& started = "2024-03-04") {
    json args;
    args["data"] = {{"patient_id", patient},
                    {"created_visit_id", visit},
                    {"started_on", started},
                    {"weeks", 2},
                    {"acupuncture_cadence", 2},
                    {"herb_cadence_days", 7},
                    {"formula_json", R"({"name":"Xiao Yao San"})"}};
    return ok("create_treatment_plan", args.dump());
  }
};

// Matches only lowercase version-4 UUIDs: the third group starts with 4 and the fourth with 8, 9,
// a or b.
bool is_uuid(const json& v) {
  static const std::regex re("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  return v.is_string() && std::regex_match(v.get<std::string>(), re);
}

TEST_F(Commands, Patients) {
  EXPECT_EQ(ok("list_patients"), json::array());
  EXPECT_EQ(ok("get_patient_count"), 0);

  // The id and created_at supplied by the client are ignored; the asserts below show a generated
  // UUID and a server timestamp. Notes with a newline and quotes round-trip intact.
  json created =
      ok("create_patient", R"({"data":{"name":"王芳","notes":"line\n\"q\"","id":"x","created_at":"y"}})");
  ASSERT_TRUE(created.is_object());
  // The answer holds all 21 patient fields, with those not supplied, such as dob, set to null.
  EXPECT_EQ(created.size(), 21u);
  EXPECT_TRUE(is_uuid(created["id"])) << created["id"];
  EXPECT_EQ(created["name"], "王芳");
  EXPECT_EQ(created["notes"], "line\n\"q\"");
  EXPECT_TRUE(created["dob"].is_null());
  // created_at is UTC in ISO form with optional fractional seconds and an explicit +00:00.
  EXPECT_TRUE(std::regex_match(created["created_at"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?\+00:00)")))
      << created["created_at"];
  const std::string id = created["id"];

  EXPECT_EQ(ok("get_patient", json{{"id", id}}.dump()), created);
  // Both an unknown id and an empty id answer null, not an error.
  EXPECT_EQ(ok("get_patient", R"({"id":"none"})"), nullptr);
  EXPECT_EQ(ok("get_patient", R"({"id":""})"), nullptr);
  EXPECT_EQ(ok("list_patients"), json::array({created}));
  EXPECT_EQ(ok("get_patient_count"), 1);

  // An unknown id answers false.
  EXPECT_EQ(ok("update_patient", R"({"id":"none","data":{"notes":"x"}})"), false);
  // When every supplied field is null, there is nothing to write, and the answer is false even for
  // an existing patient.
  EXPECT_EQ(ok("update_patient", json{{"id", id}, {"data", {{"name", nullptr}, {"notes", nullptr}}}}.dump()),
            false);
  // A null name is skipped while the empty phone is written, so the call answers true. The reads
  // below confirm that name and notes are untouched.
  EXPECT_EQ(ok("update_patient", json{{"id", id}, {"data", {{"name", nullptr}, {"phone", ""}}}}.dump()),
            true);
  json after = ok("get_patient", json{{"id", id}}.dump());
  EXPECT_EQ(after["name"], "王芳");
  EXPECT_EQ(after["phone"], "");
  EXPECT_EQ(after["notes"], "line\n\"q\"");

  // The first delete answers true and the repeat answers false; the count returns to zero.
  EXPECT_EQ(ok("delete_patient", json{{"id", id}}.dump()), true);
  EXPECT_EQ(ok("delete_patient", json{{"id", id}}.dump()), false);
  EXPECT_EQ(ok("get_patient_count"), 0);
}

TEST_F(Commands, Visits) {
  // The foreign-key failure reaches the page as the error text.
  EXPECT_EQ(err("create_visit", R"({"data":{"patient_id":"nobody","date":"2024-03-05"}})"),
            "FOREIGN KEY constraint failed");
  const std::string p = new_patient();
  json args;
  // An empty time, a zero duration and a negative pain score are all stored as given. A diagnosis
  // in create data is dropped; the answer has it null.
  args["data"] = {{"patient_id", p},       {"date", "2024-03-05"}, {"time", ""},
                  {"duration_min", 0},     {"pain_scale_pre", -3}, {"symptoms", R"(["headache"])"},
                  {"diagnosis", "ignored"}};
  json visit = ok("create_visit", args.dump());
  ASSERT_TRUE(visit.is_object());
  // A visit answer carries 23 fields.
  EXPECT_EQ(visit.size(), 23u);
  EXPECT_EQ(visit["time"], "");
  EXPECT_EQ(visit["duration_min"], 0);
  EXPECT_EQ(visit["pain_scale_pre"], -3);
  EXPECT_EQ(visit["symptoms"], R"(["headache"])");
  EXPECT_TRUE(visit["diagnosis"].is_null());
  const std::string v = visit["id"];

  // Top-level argument keys are camelCase (patientId, visitId), while fields inside data are
  // snake_case.
  EXPECT_EQ(ok("list_visits", json{{"patientId", p}}.dump()), json::array({visit}));
  EXPECT_EQ(ok("list_visits", R"({"patientId":"nobody"})"), json::array());
  EXPECT_EQ(ok("get_visit", json{{"id", v}}.dump()), visit);
  EXPECT_EQ(ok("get_visit", R"({"id":"none"})"), nullptr);

  EXPECT_EQ(ok("save_diagnosis_to_visit",
               json{{"visitId", v}, {"diagnosisJson", R"({"pattern":"Liver Qi"})"}}.dump()),
            true);
  EXPECT_EQ(ok("save_diagnosis_to_visit", R"({"visitId":"none","diagnosisJson":"{}"})"), false);
  EXPECT_EQ(ok("save_treatment_plan_snapshot", json{{"visitId", v}, {"treatmentJson", "[1]"}}.dump()), true);
  // An empty billing object still answers true for an existing visit.
  EXPECT_EQ(ok("update_visit_billing", json{{"visitId", v}, {"data", json::object()}}.dump()), true);
  // The empty report_draft and pain_scale_post 2 are written, while pain_scale_pre keeps its -3,
  // as read back below.
  EXPECT_EQ(ok("update_visit_billing",
               json{{"visitId", v}, {"data", {{"report_draft", ""}, {"pain_scale_post", 2}}}}.dump()),
            true);
  EXPECT_EQ(ok("update_visit_billing", R"({"visitId":"none","data":{"cpt_codes":"[]"}})"), false);
  json after = ok("get_visit", json{{"id", v}}.dump());
  EXPECT_EQ(after["diagnosis"], R"({"pattern":"Liver Qi"})");
  EXPECT_EQ(after["treatment_plan"], "[1]");
  EXPECT_EQ(after["report_draft"], "");
  EXPECT_EQ(after["pain_scale_post"], 2);
  EXPECT_EQ(after["pain_scale_pre"], -3);

  EXPECT_EQ(ok("delete_visit", json{{"visitId", v}}.dump()), true);
  EXPECT_EQ(ok("delete_visit", json{{"visitId", v}}.dump()), false);
}

TEST_F(Commands, TreatmentPlansAndSessions) {
  const std::string p = new_patient(), v = new_visit(p);
  // started_on is parsed as a YYYY-MM-DD date, and each malformed form gives its parser's own
  // message: wrong separator, too short, trailing text, and month 13.
  const std::pair<const char*, const char*> bad_dates[] = {
      {"2024/03/05", "input contains invalid characters"},
      {"2024-03", "premature end of input"},
      {"2024-03-05x", "trailing input"},
      {"2024-13-05", "input is out of range"},
  };
  for (const auto& [date, message] : bad_dates) {
    json args;
    args["data"] = {{"patient_id", p}, {"created_visit_id", v},    {"started_on", date},
                    {"weeks", 2},      {"acupuncture_cadence", 2}, {"herb_cadence_days", 7}};
    EXPECT_EQ(err("create_treatment_plan", args.dump()), message) << date;
  }
  // With no plan yet, the active plan is null.
  EXPECT_EQ(ok("get_active_plan", json{{"patientId", p}}.dump()), nullptr);

  json plan = new_plan(p, v);
  ASSERT_TRUE(plan.is_object());
  // A plan answer has 12 fields, and a new plan starts as active.
  EXPECT_EQ(plan.size(), 12u);
  EXPECT_EQ(plan["status"], "active");
  EXPECT_EQ(plan["acupuncture_cadence"], 2);
  EXPECT_EQ(plan["herb_cadence_days"], 7);
  const std::string t = plan["id"];
  EXPECT_EQ(ok("get_active_plan", json{{"patientId", p}}.dump()), plan);
  EXPECT_EQ(ok("list_patient_plans", json{{"patientId", p}}.dump()), json::array({plan}));

  json sessions = ok("list_plan_sessions", json{{"planId", t}}.dump());
  ASSERT_TRUE(sessions.is_array());
  ASSERT_FALSE(sessions.empty());
  // Plan sessions carry 9 fields and no patient name.
  EXPECT_EQ(sessions[0].size(), 9u);
  EXPECT_FALSE(sessions[0].contains("patient_name"));
  // The range listing adds patient_name. Its count equals the plan's own because this store holds
  // only this patient's sessions.
  json in_range = ok("list_sessions_in_range", R"({"start":"2024-01-01","end":"2024-12-31"})");
  ASSERT_EQ(in_range.size(), sessions.size());
  EXPECT_EQ(in_range[0]["patient_name"], "王芳");
  // A start after the end gives an empty array, not an error.
  EXPECT_EQ(ok("list_sessions_in_range", R"({"start":"2024-12-31","end":"2024-01-01"})"), json::array());

  // A herb refill drops any supplied time and duration; both come back null.
  json herb = ok("add_plan_session", json{{"planId", t},
                                          {"patientId", p},
                                          {"kind", "herb_refill"},
                                          {"scheduledDate", "2024-04-01"},
                                          {"scheduledTime", "09:00"},
                                          {"durationMin", 30}}
                                         .dump());
  EXPECT_TRUE(herb["scheduled_time"].is_null());
  EXPECT_TRUE(herb["duration_min"].is_null());
  // An acupuncture session with a null duration gets 60 minutes, and no time gives a null time.
  json acu = ok("add_plan_session", json{{"planId", t},
                                         {"patientId", p},
                                         {"kind", "acupuncture"},
                                         {"scheduledDate", "2024-04-02"},
                                         {"durationMin", nullptr}}
                                        .dump());
  EXPECT_TRUE(acu["scheduled_time"].is_null());
  EXPECT_EQ(acu["duration_min"], 60);
  // An unknown plan or patient fails on the foreign key.
  EXPECT_EQ(err("add_plan_session",
                R"({"planId":"none","patientId":"none","kind":"acupuncture","scheduledDate":"d"})"),
            "FOREIGN KEY constraint failed");

  const std::string s = acu["id"];
  // The smallest i32 is accepted as a duration.
  EXPECT_EQ(ok("reschedule_session", json{{"sessionId", s},
                                          {"scheduledDate", "2024-04-03"},
                                          {"scheduledTime", "10:30"},
                                          {"durationMin", -2147483648}}
                                         .dump()),
            true);
  // An unknown session answers false.
  EXPECT_EQ(ok("reschedule_session", R"({"sessionId":"none","scheduledDate":"d"})"), false);
  EXPECT_EQ(ok("complete_session", json{{"sessionId", s}}.dump()), true);
  EXPECT_EQ(ok("uncomplete_session", json{{"sessionId", s}}.dump()), true);
  // After a delete, both a second delete and a complete answer false because the row is gone.
  EXPECT_EQ(ok("delete_session", json{{"sessionId", s}}.dump()), true);
  EXPECT_EQ(ok("delete_session", json{{"sessionId", s}}.dump()), false);
  EXPECT_EQ(ok("complete_session", json{{"sessionId", s}}.dump()), false);

  // Unlike the other updates, an unknown plan id is an error ("Query returned no rows"), not
  // false.
  EXPECT_EQ(err("update_treatment_plan", R"({"data":{"id":"none"}})"), "Query returned no rows");
  // The update answers the whole plan. formula_json, which was set at creation and is absent here,
  // comes back null, while acupuncture_cadence keeps 2.
  json updated = ok("update_treatment_plan", json{{"data", {{"id", t}, {"notes", "n"}}}}.dump());
  EXPECT_EQ(updated["notes"], "n");
  EXPECT_TRUE(updated["formula_json"].is_null());
  EXPECT_EQ(updated["acupuncture_cadence"], 2);

  // A superseded plan is no longer active, so the patient has none.
  EXPECT_EQ(ok("supersede_plan", json{{"planId", t}}.dump()), true);
  EXPECT_EQ(ok("get_active_plan", json{{"patientId", p}}.dump()), nullptr);
}

TEST_F(Commands, ClinicProfile) {
  // Before any save, the profile is null.
  EXPECT_EQ(ok("get_clinic_profile"), nullptr);
  // The data holds clinic_name twice; the saved value is the later "B". An NPI of "abc" is
  // accepted unvalidated.
  json saved =
      ok("upsert_clinic_profile",
         R"({"data":{"clinic_name":"A","clinic_name":"B","npi_number":"abc","default_cpt_codes":"[]"}})");
  ASSERT_TRUE(saved.is_object());
  // The profile answer has 19 fields under the fixed id "default" and no created_at.
  EXPECT_EQ(saved.size(), 19u);
  EXPECT_EQ(saved["id"], "default");
  EXPECT_EQ(saved["clinic_name"], "B");
  EXPECT_FALSE(saved.contains("created_at"));
  EXPECT_EQ(ok("get_clinic_profile"), saved);
  // The profile as answered goes back unchanged as `data`.
  json again = ok("upsert_clinic_profile", json{{"data", saved}}.dump());
  EXPECT_EQ(again["clinic_name"], "B");
  // Saving an empty object clears every field to null, so upsert replaces the profile rather than
  // merging into it.
  json cleared = ok("upsert_clinic_profile", R"({"data":{}})");
  EXPECT_TRUE(cleared["clinic_name"].is_null());
  EXPECT_TRUE(ok("get_clinic_profile")["npi_number"].is_null());
}

TEST_F(Commands, InsuranceCards) {
  // An unknown patient is an error here, not null.
  EXPECT_EQ(err("get_insurance_card_path", R"({"patientId":"nobody","side":"front"})"),
            "Query returned no rows");
  const std::string p = new_patient();
  // A patient with no card stored answers null.
  EXPECT_EQ(ok("get_insurance_card_path", json{{"patientId", p}, {"side", "front"}}.dump()), nullptr);
  // The saved file is named <patientId>_<side>.<extension>, and that bare name is the answer.
  const std::string name = ok(
      "save_insurance_card",
      json{{"patientId", p}, {"side", "front"}, {"fileBytes", {255, 216, 0}}, {"extension", "jpg"}}.dump());
  EXPECT_EQ(name, p + "_front.jpg");
  // The front card is recorded by plain name, and the back by a name that climbs out of the cards
  // folder.
  EXPECT_EQ(ok("update_patient",
               json{{"id", p},
                    {"data", {{"insurance_card_front", name}, {"insurance_card_back", "../lgv_patients.db"}}}}
                   .dump()),
            true);
  // A card resolves to data_dir/cards/<name>.
  const std::string path = (data_dir() / "cards" / name).string();
  EXPECT_EQ(ok("get_insurance_card_path", json{{"patientId", p}, {"side", "front"}}.dump()), path);
  // Any side but exactly "front" reads the back card; a stored name that is not plain is none.
  EXPECT_EQ(ok("get_insurance_card_path", json{{"patientId", p}, {"side", "FRONT"}}.dump()), nullptr);
  // Once the file is removed, the path answers null even though the patient still names it.
  std::filesystem::remove(path);
  EXPECT_EQ(ok("get_insurance_card_path", json{{"patientId", p}, {"side", "front"}}.dump()), nullptr);
}

TEST_F(Commands, PatientFiles) {
  // Patient files live in data_dir/claims/<patientId>. A patient with no folder yet lists as
  // empty.
  const std::string folder = (data_dir() / "claims" / "p1").string();
  EXPECT_EQ(ok("list_claim_files", R"({"patientId":"p1"})"), json::array());
  // Consecutive dots inside a name are allowed, and the answer is the full path of the written
  // file.
  EXPECT_EQ(ok("save_claim_file", R"({"patientId":"p1","filename":"a..b.x12","content":"ISA~"})"),
            folder + "/a..b.x12");
  EXPECT_EQ(
      ok("save_patient_file_bytes", R"({"patientId":"p1","filename":"s.pdf","fileBytes":[37,80,68,70]})"),
      folder + "/s.pdf");
  // The bytes 37, 80, 68, 70 are read back as the text "%PDF".
  EXPECT_EQ(ok("read_claim_file", R"({"patientId":"p1","filename":"s.pdf"})"), "%PDF");
  json list = ok("list_claim_files", R"({"patientId":"p1"})");
  ASSERT_EQ(list.size(), 2u);
  // Each listing entry has four fields, with size_bytes an unsigned number.
  EXPECT_EQ(list[0].size(), 4u);
  EXPECT_TRUE(list[0]["size_bytes"].is_number_unsigned());
  // A missing file surfaces the operating system's error text.
  EXPECT_EQ(err("read_claim_file", R"({"patientId":"p1","filename":"none"})"),
            "No such file or directory (os error 2)");
  // A backslash makes the name invalid, and the error quotes it.
  EXPECT_EQ(err("save_claim_file", R"({"patientId":"p1","filename":"a\\b","content":"x"})"),
            R"("a\\b" is not a valid file or folder name)");
  // Delete answers null whether or not the file exists, so a repeat is not an error.
  EXPECT_EQ(ok("delete_claim_file", R"({"patientId":"p1","filename":"s.pdf"})"), nullptr);
  EXPECT_EQ(ok("delete_claim_file", R"({"patientId":"p1","filename":"s.pdf"})"), nullptr);
  EXPECT_EQ(ok("list_claim_files", R"({"patientId":"p1"})").size(), 1u);
}

}  // namespace
}  // namespace lgv
