// The list commands write each row's JSON straight from the statement. Their answers must be the
// bytes the records' own JSON gives, envelope included, and a row the mapping refuses must fail the
// list with the mapping's message. The page bridge's column form must stand for the same rows.
#include <sqlite3.h>

#include "db_fixture.hpp"
#include "lib/dispatch.hpp"
#include "lib/json_write.hpp"
#include "lib/record_json.hpp"
#include "table_rows.hpp"

namespace lgv {
namespace {

// Builds the expected answer from the direct store call. A failed Result becomes ok false with its
// message escaped by json_string, and a good one becomes ok true with each record's to_json joined
// by bare commas, so an empty list gives "value":[].
template <class R>
std::string records_answer(const db::Result<std::vector<R>>& list) {
  if (!list) return R"({"ok":false,"error":)" + json_string(list.error().message) + "}";
  std::string out = R"({"ok":true,"value":[)";
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (i != 0) out += ',';
    to_json(out, (*list)[i]);
  }
  return out + "]}";
}

// Each test starts from the fixture's fresh store, and patient and plan hold the ids the list
// commands are asked about.
class ListAnswers : public test::DbFixture {
 protected:
  void SetUp() override {
    // The base SetUp must run first so that db() has a store before anything is created.
    DbFixture::SetUp();
    // Texts that need escaping, non-ASCII, empty and absent values, numbers of every sign.
    const char* names[] = {"Wang \"Fang\"", "Line\nbreak\ttab\x01", "青岚 \xF0\x9F\x8C\xBF", ""};
    // The loop overwrites patient each time, so it ends as the last patient created, the one with
    // the empty name; the tamper statements matching name = '' aim at this patient.
    for (const char* name : names) {
      db::PatientCreate p{.name = name};
      p.notes = std::string("back\\slash / ") + name;
      p.phone = "";
      patient = db().create_patient(p).value().id;
      db::VisitCreate v{.patient_id = patient, .date = "2024-05-01"};
      v.duration_min = -5;
      v.pain_scale_pre = 0;
      v.symptoms = R"(["headache"])";
      db().create_visit(v).value();
    }
    // front() has an element because the loop has just created a visit for this patient.
    const auto visit = db().list_visits(patient).value().front().id;
    plan = db().create_treatment_plan({.patient_id = patient,
                                       .created_visit_id = visit,
                                       .started_on = "2024-05-01",
                                       .weeks = 2,
                                       .formula_json = R"({"name":"Xiao Yao San"})",
                                       .acupuncture_cadence = 2,
                                       .herb_cadence_days = 7})
               .value()
               .id;
  }

  // Each of the five list commands is sent through page_call with its arguments as JSON. Each
  // answer must match, byte for byte, the envelope records_answer makes from the same store call,
  // and is also checked against the column form.
  void expect_same_answers() {
    const std::string by_patient = R"({"patientId":")" + patient + R"("})";
    const std::string by_plan = R"({"planId":")" + plan + R"("})";
    const std::string range = R"({"start":"2024-01-01","end":"2024-12-31"})";
    const auto answer = [&](const char* cmd, const std::string& args) {
      const std::string rows = page_call(db(), cmd, nlohmann::json::parse(args));
      expect_same_as_columns(cmd, args, rows);
      return rows;
    };
    EXPECT_EQ(answer("list_patients", "{}"), records_answer(db().list_patients()));
    EXPECT_EQ(answer("list_visits", by_patient), records_answer(db().list_visits(patient)));
    EXPECT_EQ(answer("list_patient_plans", by_patient), records_answer(db().list_patient_plans(patient)));
    EXPECT_EQ(answer("list_plan_sessions", by_plan), records_answer(db().list_plan_sessions(plan)));
    EXPECT_EQ(answer("list_sessions_in_range", range),
              records_answer(db().list_sessions_in_range("2024-01-01", "2024-12-31")));
  }

  // The bridge's answer to the same call: small lists and failures in the very same bytes, large lists
  // as columns that stand for the same rows.
  void expect_same_as_columns(const char* cmd, const std::string& args, const std::string& rows) {
    const std::string request = R"({"cmd":")" + std::string{cmd} + R"(","args":)" + args + "}";
    const std::string columns = page_call_text(&db(), request, ListForm::columns);
    // Answers shorter than kColumnsFrom plus 20 bytes must come back from the column form
    // unchanged, failures included. Anything longer must carry cols, or the ASSERT below ends this
    // helper early.
    if (rows.size() < kColumnsFrom + 20) {
      EXPECT_EQ(columns, rows) << cmd;
      return;
    }
    const auto reply = nlohmann::ordered_json::parse(columns);
    ASSERT_TRUE(reply.contains("cols")) << cmd;
    EXPECT_EQ(reply.at("ok"), true);
    // In column form, value is null and the rows travel in cols instead.
    EXPECT_EQ(reply.at("value"), nullptr);
    // Rows rebuilt from the columns are compared as dumps of ordered_json, so key order and every
    // value must match the row form.
    EXPECT_EQ(test::rows_of_table(reply).dump(), nlohmann::ordered_json::parse(rows).at("value").dump())
        << cmd;
    // The column form must also be strictly smaller in bytes than the row form.
    EXPECT_LT(columns.size(), rows.size()) << cmd;
  }

  // Writes to the database file through a second sqlite3 connection, bypassing the store's create
  // calls, to plant values those calls would not write. A failing statement fails the test and
  // shows its SQL.
  void tamper(const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((data_dir() / "lgv_patients.db").c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(raw);
  }

  std::string patient, plan;
};

TEST_F(ListAnswers, SameBytesAsTheRecordsJson) {
  expect_same_answers();
  // Guards against an empty patient list passing trivially.
  EXPECT_NE(db().list_patients().value().size(), 0u);
}

TEST_F(ListAnswers, LargeListsCrossTheBridgeAsColumnsOfTheSameRows) {
  // A ten-year plan: 6,240 sessions, some with notes that need escaping, some completed.
  const auto visit = db().list_visits(patient).value().front().id;
  // Reassigning plan makes expect_same_answers list this large plan's sessions instead of the
  // small one.
  plan = db().create_treatment_plan({.patient_id = patient,
                                     .created_visit_id = visit,
                                     .started_on = "2024-05-01",
                                     .weeks = 520,
                                     .acupuncture_cadence = 5,
                                     .herb_cadence_days = 1})
             .value()
             .id;
  // Every seventh session gets a note that needs escaping, with its rowid appended so that no two
  // notes are alike.
  tamper(R"(UPDATE plan_sessions SET notes = 'Needle \ "retained" 🌿' || rowid WHERE rowid % 7 = 0)");
  // Every fifth session gets a completed_at, so that column mixes null and text.
  tamper("UPDATE plan_sessions SET completed_at = '2024-06-01T10:00:00Z' WHERE rowid % 5 = 0");
  // Four hundred more patients push the patient list past the column threshold too.
  for (int i = 0; i < 400; ++i) db().create_patient({.name = "Patient " + std::to_string(i)}).value();
  // Checks that the sessions answer is over ten times the threshold, so the column path is really
  // taken.
  ASSERT_GT(page_call(db(), "list_plan_sessions", {{"planId", plan}}).size(), kColumnsFrom * 10);
  expect_same_answers();
}

TEST_F(ListAnswers, RowsTheMappingRefusesFailTheListAlike) {
  // The statements are applied cumulatively and never undone, so each later check sees every
  // earlier bad value. Each one stores a value of a kind the column does not normally hold, or
  // bytes the record mapping refuses.
  const char* tampers[] = {
      "UPDATE patients SET phone = CAST(x'61ff' AS TEXT) WHERE name = ''",
      "UPDATE patients SET dob = 1.5",
      "UPDATE patients SET created_at = 5 WHERE name = ''",
      "UPDATE visits SET duration_min = 3000000000",
      "UPDATE visits SET date = 7",
      "UPDATE treatment_plans SET acupuncture_cadence = 'x'",
      "UPDATE plan_sessions SET notes = x'00'",
      "UPDATE patients SET name = CAST(x'e4b8' AS TEXT)",
  };
  for (const char* sql : tampers) {
    // SCOPED_TRACE tags any failure with the statement applied just before it.
    SCOPED_TRACE(sql);
    tamper(sql);
    expect_same_answers();
  }
  // Every list has met a row it refuses by now.
  EXPECT_FALSE(db().list_patients().has_value());
  // The visit list fails as well, since the duration and date tampers hit every visit row.
  EXPECT_FALSE(db().list_visits(patient).has_value());
  EXPECT_FALSE(db().list_patient_plans(patient).has_value());
  EXPECT_FALSE(db().list_plan_sessions(plan).has_value());
}

}  // namespace
}  // namespace lgv
