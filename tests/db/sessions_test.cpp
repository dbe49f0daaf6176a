// Plan sessions: reads per plan and per date range, and single-session changes.
#include "fixture.hpp"

namespace lgv::db {
namespace {

using test::DbTest;
using test::RawDb;

// Exercises the store's session operations: adding a single session, listing by plan and by date
// range, rescheduling, completing, reopening and deleting. Each test starts from a plan that SetUp
// creates for one patient over one week, at cadence 1 with a formula, so the plan already holds
// one acupuncture session and one herb refill on its start day. The add helper goes through
// add_plan_session and returns an empty session on failure so later checks still run. Results are
// read back through list_plan_sessions or list_sessions_in_range, so every case checks both the
// write and the read path.
class Sessions : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    patient = add_patient("Zhao Lei");
    auto p = store().create_treatment_plan({.patient_id = patient,
                                            .created_visit_id = add_visit(patient),
                                            .started_on = "2024-01-01",
                                            .weeks = 1,
                                            .formula_json = "{}",
                                            .acupuncture_cadence = 1,
                                            .herb_cadence_days = 7});
    ASSERT_TRUE(p.has_value()) << p.error().message;
    plan = p->id;
  }

  // Time and minutes default to empty, which suits refills and untimed sessions.
  PlanSession add(const std::string& kind, const std::string& date, OptText time = {}, OptInt minutes = {}) {
    auto s = store().add_plan_session(plan, patient, kind, date, time, minutes);
    EXPECT_TRUE(s.has_value()) << s.error().message;
    return s.value_or(PlanSession{});
  }

  std::string patient;
  std::string plan;
};

TEST_F(Sessions, AddFollowsTheKindRule) {
  struct Case {
    const char* kind;
    OptText time;
    OptInt minutes;
    OptText stored_time;
    OptInt stored_minutes;
  };
  // Only the exact kind "acupuncture" keeps a time and a length, and minutes default to 60 when
  // none are given. Any other kind, including a different capitalisation, is stored with both
  // empty, whatever the caller passed.
  const Case cases[] = {
      {"acupuncture", std::nullopt, std::nullopt, std::nullopt, 60},
      {"acupuncture", "14:00", 30, "14:00", 30},
      {"herb_refill", "14:00", 30, std::nullopt, std::nullopt},
      {"Acupuncture", "14:00", 30, std::nullopt, std::nullopt},
      {"cupping", std::nullopt, 15, std::nullopt, std::nullopt},
  };
  // Every added session is compared field by field with its listed copy, so the values add returns
  // match what is stored.
  for (const auto& c : cases) {
    const PlanSession s = add(c.kind, "2024-02-01", c.time, c.minutes);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.scheduled_time, c.stored_time) << c.kind;
    EXPECT_EQ(s.duration_min, c.stored_minutes) << c.kind;
    EXPECT_FALSE(s.completed_at.has_value());
    auto listed = store().list_plan_sessions(plan).value();
    auto it = std::find_if(listed.begin(), listed.end(), [&](auto& l) { return l.id == s.id; });
    ASSERT_NE(it, listed.end());
    EXPECT_EQ(*it, s) << c.kind;
  }
}

TEST_F(Sessions, AddNamingNoPlanOrPatientFails) {
  for (auto [plan_id, patient_id] :
       {std::pair{std::string("nobody"), patient}, std::pair{plan, std::string("nobody")}}) {
    auto s = store().add_plan_session(plan_id, patient_id, "acupuncture", "2024-01-01", {}, {});
    ASSERT_FALSE(s.has_value());
    EXPECT_EQ(s.error().message, "FOREIGN KEY constraint failed");
  }
}

// Within a day, a session with no time sorts before timed ones, and timed sessions sort by time
// text.
TEST_F(Sessions, OrderIsDateThenTimeWithUntimedFirstThenKind) {
  add("acupuncture", "2024-03-01", "14:00");
  add("acupuncture", "2024-03-01", "09:00");
  add("herb_refill", "2024-03-01");
  auto range = store().list_sessions_in_range("2024-03-01", "2024-03-01").value();
  ASSERT_EQ(range.size(), 3u);
  EXPECT_EQ(range[0].kind, "herb_refill");
  EXPECT_EQ(range[1].scheduled_time, "09:00");
  EXPECT_EQ(range[2].scheduled_time, "14:00");
  EXPECT_EQ(range[0].patient_name, "Zhao Lei");

  auto by_plan = store().list_plan_sessions(plan).value();
  // The generated day-0 refill (no time) comes before the day-0 session at 09:00.
  EXPECT_EQ(by_plan[0].kind, "herb_refill");
  EXPECT_EQ(by_plan[0].scheduled_date, "2024-01-01");
  EXPECT_EQ(by_plan[1].kind, "acupuncture");
}

// The second plan has no formula_json, so it creates no refill. The range therefore holds plan 1's
// day-0 refill and session plus plan 2's day-0 session on the upper bound.
TEST_F(Sessions, RangeIncludesBothEndsAndEveryPlan) {
  auto second = store().create_treatment_plan({.patient_id = patient,
                                               .created_visit_id = add_visit(patient),
                                               .started_on = "2024-01-03",
                                               .weeks = 1,
                                               .acupuncture_cadence = 1,
                                               .herb_cadence_days = 7});
  ASSERT_TRUE(second.has_value());  // the first plan is now superseded
  ASSERT_TRUE(store().update_patient(patient, {.name = "Zhao Lei (new)"}).value());
  // The name comes from a join at read time, so the rename shows on sessions created before it.
  auto range = store().list_sessions_in_range("2024-01-01", "2024-01-03").value();
  ASSERT_EQ(range.size(), 3u);  // refill and session of plan 1, session of plan 2 on the end date
  EXPECT_EQ(range[2].plan_id, second->id);
  for (const auto& s : range) EXPECT_EQ(s.patient_name, "Zhao Lei (new)");
  // A range whose start is after its end matches nothing and is not an error.
  EXPECT_TRUE(store().list_sessions_in_range("2024-01-03", "2024-01-01")->empty());
}

// The range read joins to patients, so a session whose patient row does not exist is left out
// rather than failing the list.
TEST_F(Sessions, RangeSkipsSessionsWhosePatientIsGone) {
  add("acupuncture", "2024-05-05");
  {
    RawDb raw(file());  // foreign keys are off on this connection
    raw.exec("UPDATE plan_sessions SET patient_id = 'ghost' WHERE scheduled_date = '2024-05-05'");
  }
  EXPECT_TRUE(store().list_sessions_in_range("2024-05-05", "2024-05-05")->empty());
}

TEST_F(Sessions, RescheduleWritesAllThreeColumns) {
  const PlanSession s = add("acupuncture", "2024-02-01", "10:00", 45);
  // Reschedule overwrites date, time and minutes together, so passing empty values clears the old
  // 10:00 and 45. Unlike add, it does not apply the kind rule: the refill below keeps the time and
  // minutes it is given.
  EXPECT_EQ(store().reschedule_session(s.id, "2024-02-02", {}, {}).value(), true);
  PlanSession after = store().list_plan_sessions(plan).value().back();
  EXPECT_EQ(after.scheduled_date, "2024-02-02");
  EXPECT_FALSE(after.scheduled_time.has_value());
  EXPECT_FALSE(after.duration_min.has_value());

  const PlanSession refill = add("herb_refill", "2024-02-03");
  EXPECT_EQ(store().reschedule_session(refill.id, "2024-02-04", "08:00", 5).value(), true);
  after = store().list_plan_sessions(plan).value().back();
  EXPECT_EQ(after.scheduled_time, "08:00");
  EXPECT_EQ(after.duration_min, 5);
  // An unknown id gives false, not an error.
  EXPECT_EQ(store().reschedule_session("nobody", "2024-02-02", {}, {}).value(), false);
}

TEST_F(Sessions, CompleteUncompleteAndDelete) {
  const PlanSession s = add("acupuncture", "2024-02-01");
  // Gives the stored completion time of s, or the marker text when s is no longer listed, which
  // lets the delete be observed.
  auto completed_at = [&] {
    const auto listed = store().list_plan_sessions(plan).value();
    for (const auto& l : listed) {
      if (l.id == s.id) return l.completed_at;
    }
    return OptText("<missing>");
  };
  EXPECT_EQ(store().complete_session(s.id).value(), true);
  const OptText first = completed_at();
  ASSERT_TRUE(first.has_value());
  // Completion times are written in UTC with an explicit +00:00 offset.
  EXPECT_EQ(first->substr(first->size() - 6), "+00:00");
  EXPECT_EQ(store().complete_session(s.id).value(), true);
  // Completing again succeeds and writes a time that is not earlier as text than the first, since
  // the same fixed format compares in time order.
  EXPECT_GE(*completed_at(), *first);
  EXPECT_EQ(store().uncomplete_session(s.id).value(), true);
  EXPECT_EQ(completed_at(), std::nullopt);
  // Reopening a session that is already open still reports true, because the id exists.
  EXPECT_EQ(store().uncomplete_session(s.id).value(), true);  // already open
  EXPECT_EQ(store().delete_session(s.id).value(), true);
  EXPECT_EQ(completed_at(), "<missing>");
  // All three single-session changes share one signature, so one loop checks that each returns
  // false for an id that matches nothing.
  for (auto op : {&Database::complete_session, &Database::uncomplete_session, &Database::delete_session}) {
    EXPECT_EQ((store().*op)("nobody").value(), false);
  }
}

TEST_F(Sessions, UnknownPlanListsNothing) {
  EXPECT_TRUE(store().list_plan_sessions("nobody")->empty());
}

}  // namespace
}  // namespace lgv::db
