// Treatment plans: creation with its schedule, update, reads and superseding.
#include "db/dates.hpp"
#include "fixture.hpp"

namespace lgv::db {
namespace {

using test::DbTest;
using test::RawDb;
using Rows = std::vector<std::vector<std::string>>;

// Each test starts with one patient and one visit of that patient.
class Plans : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    patient = add_patient();
    visit = add_visit(patient);
  }

  // The default plan runs 4 weeks from Monday 2024-02-26, with acupuncture three times a week and
  // herbs every 7 days.
  TreatmentPlanCreate request(const char* start = "2024-02-26") const {
    return {.patient_id = patient,
            .created_visit_id = visit,
            .started_on = start,
            .weeks = 4,
            .formula_json = "{\"name\":\"Xiao Yao San\"}",
            .acupoints_json = "[\"LV3\"]",
            .acupuncture_cadence = 3,
            .herb_cadence_days = 7,
            .notes = "n"};
  }

  // ORDER BY rowid returns sessions in insertion order, and NULL columns arrive as "NULL".
  Rows sessions(const std::string& plan_id) {
    RawDb raw(file());
    return raw.rows(
        "SELECT kind, scheduled_date, scheduled_time, duration_min FROM plan_sessions "
        "WHERE plan_id = '" +
        plan_id + "' ORDER BY rowid");
  }

  // Each call opens a fresh raw connection, so it reads what the store has committed.
  std::string count(const std::string& sql) {
    RawDb raw(file());
    return raw.scalar(sql);
  }

  std::string patient;
  std::string visit;
};

// ends_on is start plus 28 days. Three visits a week fall on days 0, 2 and 4, so the first week is
// 02-26, 02-28 and 03-01 (2024 has a 29 February), giving 12 visits at 09:00 for 60 minutes.
// Refills come every 7 days from the start, 4 in all, with no time or duration, so the plan has 16
// sessions.
TEST_F(Plans, WorkedExampleWritesTwelveSessionsThenFourRefills) {
  auto plan = store().create_treatment_plan(request());
  ASSERT_TRUE(plan.has_value()) << plan.error().message;
  EXPECT_EQ(plan->ends_on, "2024-03-25");
  EXPECT_EQ(plan->status, "active");
  EXPECT_EQ(plan->started_on, "2024-02-26");
  Rows expected;
  for (const char* d : {"2024-02-26", "2024-02-28", "2024-03-01", "2024-03-04", "2024-03-06", "2024-03-08",
                        "2024-03-11", "2024-03-13", "2024-03-15", "2024-03-18", "2024-03-20", "2024-03-22"}) {
    expected.push_back({"acupuncture", d, "09:00", "60"});
  }
  for (const char* d : {"2024-02-26", "2024-03-04", "2024-03-11", "2024-03-18"}) {
    expected.push_back({"herb_refill", d, "NULL", "NULL"});
  }
  EXPECT_EQ(sessions(plan->id), expected);
  EXPECT_EQ(store().get_active_plan(patient)->value(), *plan);
}

// The stored plan keeps the raw inputs, such as "2024-1-5" and cadences 0 and -1. The dates are
// computed from the parsed day, and -2 weeks gives one week, so ends_on is 2024-01-12.
TEST_F(Plans, AnswerKeepsInputsAsReceived) {
  TreatmentPlanCreate in = request("2024-1-5");
  in.weeks = -2;
  in.acupuncture_cadence = 0;
  in.herb_cadence_days = -1;
  in.visit_time = "14:30";
  in.visit_duration_min = 45;
  auto plan = store().create_treatment_plan(in);
  ASSERT_TRUE(plan.has_value()) << plan.error().message;
  EXPECT_EQ(plan->started_on, "2024-1-5");
  EXPECT_EQ(plan->ends_on, "2024-01-12");
  EXPECT_EQ(plan->acupuncture_cadence, 0);
  EXPECT_EQ(plan->herb_cadence_days, -1);
  EXPECT_EQ(store().list_patient_plans(patient)->at(0), *plan);  // stored as answered
  const Rows rows = sessions(plan->id);
  EXPECT_EQ(rows.front(), (std::vector<std::string>{"acupuncture", "2024-01-05", "14:30", "45"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"acupuncture", "2024-01-08", "14:30", "45"}));
  EXPECT_EQ(rows.size(), 2u + 7u);  // days 0 and 3, then a refill every day
}

// Absent, empty, blank and lowercase "null" formulas schedule no refill. Uppercase "NULL" and "{}"
// count as present and get the 4 refills, and the formula is stored as given.
TEST_F(Plans, RefillsOnlyWithAPresentFormula) {
  const std::pair<OptText, std::size_t> cases[] = {{std::nullopt, 0}, {"", 0},     {"   ", 0},
                                                   {"null", 0},       {"NULL", 4}, {"{}", 4}};
  for (const auto& [formula, refills] : cases) {
    TreatmentPlanCreate in = request();
    in.formula_json = formula;
    auto plan = store().create_treatment_plan(in);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->formula_json, formula);
    EXPECT_EQ(count("SELECT COUNT(*) FROM plan_sessions WHERE kind = 'herb_refill' AND plan_id = '" +
                    plan->id + "'"),
              std::to_string(refills))
        << formula.value_or("<absent>");
  }
}

// Plans list newest first. The first is marked superseded but keeps all 16 of its sessions.
TEST_F(Plans, SecondPlanSupersedesTheFirstAndKeepsItsSessions) {
  auto first = store().create_treatment_plan(request());
  auto second = store().create_treatment_plan(request("2024-04-01"));
  ASSERT_TRUE(first && second);
  auto plans = store().list_patient_plans(patient);
  ASSERT_EQ(plans->size(), 2u);
  EXPECT_EQ((*plans)[0].id, second->id);
  EXPECT_EQ((*plans)[1].status, "superseded");
  EXPECT_EQ(store().get_active_plan(patient)->value().id, second->id);
  EXPECT_EQ(store().list_plan_sessions(first->id)->size(), 16u);
}

struct RejectCase {
  const char* name;
  std::function<void(TreatmentPlanCreate&)> change;
  const char* message;
};

// Each rejection, whether from date parsing, a foreign key, the 520-week cap or an end past
// 9999-12-31 (9999-12-30 plus 28 days), leaves exactly one plan with 16 sessions and keeps the
// first plan active.
TEST_F(Plans, RejectedPlanWritesNothingAndKeepsTheActivePlan) {
  auto active = store().create_treatment_plan(request());
  ASSERT_TRUE(active.has_value());
  const RejectCase cases[] = {
      {"slashes", [](auto& in) { in.started_on = "2024/03/05"; }, "input contains invalid characters"},
      {"no_day", [](auto& in) { in.started_on = "2024-03"; }, "premature end of input"},
      {"empty", [](auto& in) { in.started_on = ""; }, "premature end of input"},
      {"trailing", [](auto& in) { in.started_on = "2024-03-05x"; }, "trailing input"},
      {"month_13", [](auto& in) { in.started_on = "2024-13-05"; }, "input is out of range"},
      {"unknown_visit", [](auto& in) { in.created_visit_id = "nobody"; }, "FOREIGN KEY constraint failed"},
      {"unknown_patient", [](auto& in) { in.patient_id = "nobody"; }, "FOREIGN KEY constraint failed"},
      {"too_long", [](auto& in) { in.weeks = 100000; },
       "a treatment plan can run at most 520 weeks, not 100000"},
      {"past_9999", [](auto& in) { in.started_on = "9999-12-30"; },
       "a treatment plan must end by 9999-12-31"},
  };
  for (const auto& c : cases) {
    TreatmentPlanCreate in = request();
    c.change(in);
    auto plan = store().create_treatment_plan(in);
    ASSERT_FALSE(plan.has_value()) << c.name;
    EXPECT_EQ(plan.error().message, c.message) << c.name;
    EXPECT_EQ(count("SELECT COUNT(*) FROM treatment_plans"), "1") << c.name;
    EXPECT_EQ(count("SELECT COUNT(*) FROM plan_sessions"), "16") << c.name;
    EXPECT_EQ(store().get_active_plan(patient)->value().id, active->id) << c.name;
  }
}

// The visit only has to exist; it is not checked against the plan's patient.
TEST_F(Plans, VisitOfAnotherPatientIsAccepted) {
  const std::string other_visit = add_visit(add_patient("other"));
  TreatmentPlanCreate in = request();
  in.created_visit_id = other_visit;
  EXPECT_TRUE(store().create_treatment_plan(in).has_value());
}

// An absent text field becomes null and an absent cadence keeps its old value. ends_on, created_at
// and the sessions are not touched.
TEST_F(Plans, UpdateClearsAbsentTextsAndKeepsAbsentCadences) {
  auto plan = store().create_treatment_plan(request());
  ASSERT_TRUE(plan.has_value());
  auto updated = store().update_treatment_plan({.id = plan->id, .formula_json = "{\"v\":2}"});
  ASSERT_TRUE(updated.has_value()) << updated.error().message;
  EXPECT_EQ(updated->formula_json, "{\"v\":2}");
  EXPECT_FALSE(updated->acupoints_json.has_value());
  EXPECT_FALSE(updated->notes.has_value());
  EXPECT_EQ(updated->acupuncture_cadence, 3);
  EXPECT_EQ(updated->herb_cadence_days, 7);
  EXPECT_EQ(updated->ends_on, plan->ends_on);
  EXPECT_EQ(updated->created_at, plan->created_at);

  updated = store().update_treatment_plan(
      {.id = plan->id, .acupuncture_cadence = 5, .herb_cadence_days = 10, .notes = "new"});
  ASSERT_TRUE(updated.has_value());
  EXPECT_EQ(updated->acupuncture_cadence, 5);
  EXPECT_EQ(updated->herb_cadence_days, 10);
  EXPECT_EQ(updated->notes, "new");
  EXPECT_EQ(store().list_plan_sessions(plan->id)->size(), 16u);  // no session added or moved
}

TEST_F(Plans, UpdateSessionTimesOnlyForOpenFutureAcupuncture) {
  // The plan starts seven days before the local date, so its sessions fall both before and after
  // today.
  const DayNumber today = *parse_date(local_today());
  auto plan = store().create_treatment_plan(request(format_date(today - 7).c_str()));
  ASSERT_TRUE(plan.has_value());
  // Mark the first session on or after tomorrow done.
  auto all = store().list_plan_sessions(plan->id).value();
  const std::string tomorrow = format_date(today + 1);
  std::string done_id;
  for (const auto& s : all) {
    // Zero-padded ISO dates sort as strings in date order, so >= finds the first visit from
    // tomorrow on.
    if (s.kind == "acupuncture" && s.scheduled_date >= tomorrow) {
      done_id = s.id;
      break;
    }
  }
  ASSERT_FALSE(done_id.empty());
  ASSERT_TRUE(store().complete_session(done_id).value());

  // Neither field: no session touched.
  const auto before = store().list_plan_sessions(plan->id).value();
  ASSERT_TRUE(store().update_treatment_plan({.id = plan->id}));
  EXPECT_EQ(store().list_plan_sessions(plan->id).value(), before);

  // Duration changes only open acupuncture visits dated today or later. Past and completed visits
  // keep 60, and refills keep null time and duration.
  ASSERT_TRUE(store().update_treatment_plan({.id = plan->id, .session_duration_min = 30}));
  const auto after_duration = store().list_plan_sessions(plan->id).value();
  for (const auto& s : after_duration) {
    const bool changes = s.kind == "acupuncture" && !s.completed_at && s.scheduled_date >= local_today();
    if (s.kind == "herb_refill") {
      EXPECT_FALSE(s.duration_min.has_value());
      EXPECT_FALSE(s.scheduled_time.has_value());
    } else {
      EXPECT_EQ(s.duration_min, changes ? 30 : 60) << s.scheduled_date;
      EXPECT_EQ(s.scheduled_time, "09:00") << s.scheduled_date;
    }
  }
  // The time change uses the same filter, and the 30 minutes set earlier stay in place.
  ASSERT_TRUE(store().update_treatment_plan({.id = plan->id, .session_time = "15:00"}));
  const auto after_time = store().list_plan_sessions(plan->id).value();
  for (const auto& s : after_time) {
    if (s.kind != "acupuncture") continue;
    const bool changes = !s.completed_at && s.scheduled_date >= local_today();
    EXPECT_EQ(s.scheduled_time, changes ? "15:00" : "09:00") << s.scheduled_date;
    EXPECT_EQ(s.duration_min, changes ? 30 : 60) << s.scheduled_date;
  }
}

TEST_F(Plans, UpdateOfUnknownPlanFailsAndTheStoreStaysUsable) {
  auto updated = store().update_treatment_plan({.id = "nobody", .notes = "x"});
  ASSERT_FALSE(updated.has_value());
  // The store must remain usable after this failure, as the next create proves.
  EXPECT_EQ(updated.error().message, "Query returned no rows");
  EXPECT_TRUE(store().create_treatment_plan(request()).has_value());
}

TEST_F(Plans, SupersedeAnswersWhetherAPlanMatched) {
  auto plan = store().create_treatment_plan(request());
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(store().supersede_plan(plan->id).value(), true);
  EXPECT_EQ(store().supersede_plan(plan->id).value(), true);  // already superseded
  EXPECT_EQ(store().supersede_plan("nobody").value(), false);
  EXPECT_FALSE(store().get_active_plan(patient)->has_value());
  EXPECT_EQ(store().list_plan_sessions(plan->id)->size(), 16u);
  EXPECT_TRUE(store().list_patient_plans("nobody")->empty());
}

// A COMMIT that cannot finish fails the operation with its own message; nothing is stored and
// the previous plan stays active.
TEST(PlanCommit, FailedCommitIsNeverAnsweredAsCreated) {
  // A busy timeout of 0 makes the lock conflict fail at once instead of waiting.
  test::TempDir dir;
  std::ostringstream log;
  auto db = Database::open(
      dir.path(), {.utc_today = std::nullopt, .log = &log, .busy_timeout = std::chrono::milliseconds(0)});
  ASSERT_TRUE(db.has_value());
  Database& store = **db;
  const std::string patient = store.create_patient({.name = "p"})->id;
  const std::string visit = store.create_visit({.patient_id = patient, .date = "d"})->id;
  const TreatmentPlanCreate in{.patient_id = patient,
                               .created_visit_id = visit,
                               .started_on = "2024-01-01",
                               .weeks = 2,
                               .acupuncture_cadence = 2,
                               .herb_cadence_days = 7};
  const std::string first = store.create_treatment_plan(in)->id;

  RawDb reader(dir.path() / "lgv_patients.db");
  reader.exec("BEGIN");
  reader.rows("SELECT COUNT(*) FROM patients");  // holds a shared lock until the reader ends
  // The reader's shared lock stops this write from committing, so the create fails with "database
  // is locked".
  auto plan = store.create_treatment_plan(in);
  ASSERT_FALSE(plan.has_value());
  EXPECT_EQ(plan.error().message, "database is locked");
  reader.exec("COMMIT");

  // After the failure one plan remains and the first plan is still active.
  EXPECT_EQ(store.list_patient_plans(patient)->size(), 1u);
  EXPECT_EQ(store.get_active_plan(patient)->value().id, first);
  // The connection is out of the failed transaction and works on.
  EXPECT_TRUE(store.create_treatment_plan(in).has_value());
  EXPECT_EQ(store.list_patient_plans(patient)->size(), 2u);
}

}  // namespace
}  // namespace lgv::db
