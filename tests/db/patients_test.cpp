// Patient operations.
#include <atomic>
#include <regex>
#include <thread>

#include "fixture.hpp"

namespace lgv::db {
namespace {

using test::DbTest;
using test::RawDb;

// store(), file(), add_patient and add_visit all come from DbTest.
class Patients : public DbTest {};

// created_at is a UTC stamp with any number of fraction digits.
const std::regex kStamp(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?\+00:00$)");

// The id is 36 characters, the length of a hyphenated UUID. Equality with a Patient that sets only
// id, name and created_at shows every other field keeps its default.
TEST_F(Patients, CreateWithOnlyANameAnswersWhatGetReads) {
  auto created = store().create_patient({.name = "Wang Fang"});
  ASSERT_TRUE(created.has_value()) << created.error().message;
  EXPECT_EQ(created->name, "Wang Fang");
  EXPECT_EQ(created->id.size(), 36u);
  EXPECT_TRUE(std::regex_match(created->created_at, kStamp)) << created->created_at;
  EXPECT_EQ(*created, (Patient{.id = created->id, .name = "Wang Fang", .created_at = created->created_at}));
  auto read = store().get_patient(created->id);
  ASSERT_TRUE(read.has_value());
  // get_patient wraps an optional, so *read is compared with the Patient held in created.
  EXPECT_EQ(*read, created.value());
}

// Every field gets a distinct value, so a value bound to the wrong column shows up. The raw read
// by column name proves that empty notes are stored as "" rather than NULL and that JSON text is
// stored verbatim.
TEST_F(Patients, CreateStoresEveryFieldInItsColumn) {
  PatientCreate in{.name = "n",
                   .first_name = "f",
                   .last_name = "l",
                   .dob = "d",
                   .gender = "g",
                   .constitution = "c",
                   .allergies = "a",
                   .notes = "",
                   .insurance_id = "ii",
                   .insurance_policy = "ip",
                   .insurance_group = "ig",
                   .insurance_plan_id = "ipl",
                   .phone = "ph",
                   .email = "em",
                   .address = "{\"city\":\"Oslo\"}",
                   .medical_history = "mh",
                   .emergency_contact = "ec",
                   .insurance_card_front = "cf",
                   .insurance_card_back = "cb"};
  auto created = store().create_patient(in);
  ASSERT_TRUE(created.has_value());
  RawDb raw(file());
  EXPECT_EQ(
      raw.rows("SELECT name, first_name, last_name, dob, gender, constitution, allergies, "
               "notes, insurance_id, insurance_policy, insurance_group, insurance_plan_id, "
               "phone, email, address, medical_history, emergency_contact, "
               "insurance_card_front, insurance_card_back FROM patients"),
      (std::vector<std::vector<std::string>>{{"n", "f", "l", "d", "g", "c", "a", "", "ii", "ip", "ig", "ipl",
                                              "ph", "em", "{\"city\":\"Oslo\"}", "mh", "ec", "cf", "cb"}}));
  // The outer result is unwrapped by operator->, and value() then takes the Patient out of the
  // optional.
  EXPECT_EQ(store().get_patient(created->id)->value(), *created);
}

// The patient added second comes back first, and the count starts at 0 on a fresh file.
TEST_F(Patients, ListIsNewestFirstAndCountCounts) {
  EXPECT_EQ(store().get_patient_count().value(), 0);
  EXPECT_TRUE(store().list_patients()->empty());
  const std::string first = add_patient("first");
  const std::string second = add_patient("second");
  auto list = store().list_patients();
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].id, second);
  EXPECT_EQ((*list)[1].id, first);
  EXPECT_EQ(store().get_patient_count().value(), 2);
}

// An unknown id succeeds with an empty optional, unlike get_insurance_card_name, which fails.
TEST_F(Patients, GetUnknownIsNoneNotAnError) {
  auto read = store().get_patient("nobody");
  ASSERT_TRUE(read.has_value());
  EXPECT_FALSE(read->has_value());
}

// answer is what update_patient must return; it is false when no field is present, even for an
// existing patient.
struct UpdateCase {
  const char* name;
  PatientUpdate update;
  bool answer;
  std::vector<std::string> expected;  // name, phone, notes, dob afterwards
};

// Each case creates its own patient, so no case sees another's writes. A present empty string is
// written, absent fields are kept, and created_at never changes.
TEST_F(Patients, UpdateWritesOnlyPresentFields) {
  const UpdateCase cases[] = {
      {"nothing_present", {}, false, {"Li", "111", "old notes", "1980-01-01"}},
      {"only_phone", {.phone = "222"}, true, {"Li", "222", "old notes", "1980-01-01"}},
      {"empty_notes_stored", {.notes = ""}, true, {"Li", "111", "", "1980-01-01"}},
      {"name_and_dob",
       {.name = "Li Na", .dob = "1981-02-03"},
       true,
       {"Li Na", "111", "old notes", "1981-02-03"}},
  };
  for (const auto& c : cases) {
    auto p =
        store().create_patient({.name = "Li", .dob = "1980-01-01", .notes = "old notes", .phone = "111"});
    ASSERT_TRUE(p.has_value());
    auto updated = store().update_patient(p->id, c.update);
    ASSERT_TRUE(updated.has_value()) << c.name << ": " << updated.error().message;
    EXPECT_EQ(*updated, c.answer) << c.name;
    auto after = store().get_patient(p->id)->value();
    // NULL is spelled "NULL" so that it differs from an empty string.
    EXPECT_EQ((std::vector<std::string>{after.name, after.phone.value_or("NULL"),
                                        after.notes.value_or("NULL"), after.dob.value_or("NULL")}),
              c.expected)
        << c.name;
    EXPECT_EQ(after.created_at, p->created_at) << c.name;
  }
}

// All 19 fields are set through pointers. The first and last in binding order then get their own
// values, so a shift at either end of the list would show. An unknown id answers false, not an
// error.
TEST_F(Patients, UpdateAllNineteenFieldsAndUnknownId) {
  const std::string id = add_patient();
  PatientUpdate all;
  for (OptText* f :
       {&all.name, &all.first_name, &all.last_name, &all.dob, &all.gender, &all.constitution, &all.allergies,
        &all.notes, &all.insurance_id, &all.insurance_policy, &all.insurance_group, &all.insurance_plan_id,
        &all.phone, &all.email, &all.address, &all.medical_history, &all.emergency_contact,
        &all.insurance_card_front, &all.insurance_card_back}) {
    *f = "v";
  }
  all.name = "first";
  all.insurance_card_back = "last";
  EXPECT_EQ(store().update_patient(id, all).value(), true);
  const Patient after = store().get_patient(id)->value();
  EXPECT_EQ(after.name, "first");
  EXPECT_EQ(after.insurance_card_back, "last");
  EXPECT_EQ(after.email, "v");
  EXPECT_EQ(store().update_patient("nobody", {.phone = "1"}).value(), false);
}

// The quotes and semicolons come back unchanged and the table still holds one row, so the text
// went in as a bound value.
TEST_F(Patients, UpdateValuesAreBoundNeverJoined) {
  const std::string id = add_patient();
  const std::string hostile = "x' WHERE 1=1; DROP TABLE patients; --";
  EXPECT_EQ(store().update_patient(id, {.notes = hostile}).value(), true);
  EXPECT_EQ(store().get_patient(id)->value().notes, hostile);
  EXPECT_EQ(store().get_patient_count().value(), 1);
}

// The other patient and that patient's visit survive the delete, which shows it removes only rows
// that belong to the deleted id. Deleting an unknown id answers false.
TEST_F(Patients, DeleteRemovesSessionsPlansAndVisitsFirst) {
  const std::string id = add_patient();
  const std::string visit = add_visit(id);
  auto plan = store().create_treatment_plan({.patient_id = id,
                                             .created_visit_id = visit,
                                             .started_on = "2024-01-01",
                                             .weeks = 2,
                                             .acupuncture_cadence = 2,
                                             .herb_cadence_days = 7});
  ASSERT_TRUE(plan.has_value()) << plan.error().message;
  const std::string other = add_patient("other");
  add_visit(other);

  EXPECT_EQ(store().delete_patient(id).value(), true);
  RawDb raw(file());
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM plan_sessions"), "0");
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM treatment_plans"), "0");
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM visits"), "1");
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM patients"), "1");
  EXPECT_EQ(store().delete_patient("nobody").value(), false);
}

// The delete clears this patient's sessions and then fails on the plan that the other patient's
// session still names. The sessions already removed stay removed, while the plan and both patients
// remain.
TEST_F(Patients, DeleteWithoutTransactionKeepsTheDeletesThatRan) {
  // A session of another patient that names this patient's plan blocks the plan delete.
  const std::string id = add_patient();
  const std::string other = add_patient("other");
  auto plan = store().create_treatment_plan({.patient_id = id,
                                             .created_visit_id = add_visit(id),
                                             .started_on = "2024-01-01",
                                             .weeks = 1,
                                             .acupuncture_cadence = 1,
                                             .herb_cadence_days = 7});
  ASSERT_TRUE(plan.has_value());
  ASSERT_TRUE(store().add_plan_session(plan->id, other, "acupuncture", "2024-01-02", {}, {}));
  auto deleted = store().delete_patient(id);
  ASSERT_FALSE(deleted.has_value());
  EXPECT_EQ(deleted.error().message, "FOREIGN KEY constraint failed");
  RawDb raw(file());
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM plan_sessions WHERE patient_id = '" + id + "'"), "0");
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM treatment_plans"), "1");
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM patients"), "2");
}

// Only the exact lowercase "front" returns the stored name. "back" is unset here, and "Front" and
// "" both give nullopt.
TEST_F(Patients, InsuranceCardNameFollowsTheSide) {
  auto p = store().create_patient({.name = "n", .insurance_card_front = "id_front.png"});
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(store().get_insurance_card_name(p->id, "front").value(), "id_front.png");
  for (const char* side : {"back", "Front", ""}) {
    EXPECT_EQ(store().get_insurance_card_name(p->id, side).value(), std::nullopt) << side;
  }
  auto unknown = store().get_insurance_card_name("nobody", "front");
  ASSERT_FALSE(unknown.has_value());
  // An unknown patient is an error here, unlike in get_patient, which answers an empty optional.
  EXPECT_EQ(unknown.error().message, "Query returned no rows");
}

}  // namespace
}  // namespace lgv::db

namespace lgv::db {
namespace {

// SQLite's own connection mutex is off; the store's lock is the only guard.
TEST_F(Patients, ConcurrentCallersAreSerialisedByTheLock) {
  // 4 threads times 20 gives 80 creates, which the final count must match exactly, so no write may
  // be lost.
  constexpr int kThreads = 4;
  constexpr int kEach = 20;
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < kThreads; ++t) {
    // The lambda captures the fixture and the atomic counter by reference; every thread is joined
    // before either is read.
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        if (!store().create_patient({.name = "p"})) ++failures;
        if (!store().list_patients()) ++failures;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(store().get_patient_count().value(), kThreads * kEach);
}

}  // namespace
}  // namespace lgv::db
