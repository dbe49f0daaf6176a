// Rows written by another program: the mapping's exact failure texts. The tables here are
// declared without column types, so SQLite keeps whatever storage class it is given.
#include "fixture.hpp"

namespace lgv::db {
namespace {

using test::RawDb;
using test::TempDir;

// Writes a version-6 store file directly, so that its rows can hold any storage class, and then
// checks the exact failure text the store returns for each mismatch between a stored value and a
// field's type. SetUp builds and seeds the file through a raw connection and then opens it with
// Database. Each test then changes values with tamper() through a fresh raw connection and reads
// the record back through the store. failure_of turns a result into its message text. The column
// indices in the messages follow the field-table order of the select, not the order of the CREATE
// TABLE. For example, dob is 4 here even though it is the third column in the table.
class RowMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      RawDb raw(dir.path() / "lgv_patients.db");
      raw.exec(
          "CREATE TABLE patients (id, name, dob, gender, constitution, allergies, notes, "
          "created_at, insurance_id, insurance_policy, insurance_group, insurance_plan_id, phone, "
          "email, address, medical_history, emergency_contact, insurance_card_front, "
          "insurance_card_back, first_name, last_name);"
          "CREATE TABLE visits (id, patient_id, date, time, duration_min, chief_complaint, "
          "symptoms, tongue, pulse, diagnosis, treatment_plan, notes, created_at, pain_scale_pre, "
          "pain_scale_post, treatment_start, treatment_end, icd10_codes, cpt_codes, insurer_id, "
          "report_draft, insurance_plan_id, report_draft_en);"
          "CREATE TABLE treatment_plans (id, patient_id, created_visit_id, started_on, ends_on, "
          "status, formula_json, acupoints_json, acupuncture_cadence, herb_cadence_days, notes, "
          "created_at);"
          "CREATE TABLE plan_sessions (id, plan_id, patient_id, kind, scheduled_date, "
          "scheduled_time, duration_min, completed_at, notes);"
          "PRAGMA user_version = 6;"
          "INSERT INTO patients (id, name, created_at) VALUES ('p1', 'Ann', 't1');"
          "INSERT INTO visits (id, patient_id, date, created_at) VALUES ('v1', 'p1', 'd', 't');"
          "INSERT INTO treatment_plans VALUES ('pl1', 'p1', 'v1', 's', 'e', 'active', NULL, "
          "NULL, 2, 7, NULL, 't');"
          "INSERT INTO plan_sessions (id, plan_id, patient_id, kind, scheduled_date) VALUES "
          "('s1', 'pl1', 'p1', 'acupuncture', '2024-01-01');");
    }
    // utc_today is left empty, and the log goes to a local stream so that open messages do not
    // reach the test output.
    auto opened = Database::open(dir.path(), {.utc_today = std::nullopt, .log = &log});
    ASSERT_TRUE(opened.has_value()) << opened.error().message;
    db = std::move(*opened);
  }

  // Each call opens its own raw connection and closes it on return, so the change is already
  // written when the next store read runs.
  void tamper(const std::string& sql) {
    RawDb raw(dir.path() / "lgv_patients.db");
    raw.exec(sql);
  }

  TempDir dir;
  std::ostringstream log;
  std::unique_ptr<Database> db;
};

// A success gives a fixed marker text instead of a message, so EXPECT_EQ against an expected
// failure prints a readable mismatch.
template <class T>
std::string failure_of(const Result<T>& r) {
  return r ? std::string("<no failure>") : r.error().message;
}

struct Case {
  const char* name;
  const char* tamper;
  const char* message;
};

TEST_F(RowMapping, PatientFieldsByKind) {
  // The cases run in order on the same row. Each one first resets the column broken by the case
  // before it, so the reported failure is always the one this case introduces.
  const Case cases[] = {
      {"integer_in_text", "UPDATE patients SET name = 7",
       "Invalid column type Integer at index: 1, name: name"},
      {"null_in_text", "UPDATE patients SET name = NULL", "Invalid column type Null at index: 1, name: name"},
      {"real_in_optional", "UPDATE patients SET name = 'Ann', dob = 1.5",
       "Invalid column type Real at index: 4, name: dob"},
      {"blob_in_optional", "UPDATE patients SET dob = NULL, notes = x'00ff'",
       "Invalid column type Blob at index: 8, name: notes"},
      {"integer_in_optional", "UPDATE patients SET notes = NULL, phone = 5",
       "Invalid column type Integer at index: 13, name: phone"},
      {"bad_utf8", "UPDATE patients SET phone = CAST(x'61ff' AS TEXT)",
       "Conversion error from type Text at index: 13, invalid utf-8 sequence of 1 bytes from "
       "index 1"},
  };
  for (const auto& c : cases) {
    tamper(c.tamper);
    EXPECT_EQ(failure_of(db->get_patient("p1")), c.message) << c.name;
  }
  // The last case left phone holding the bad bytes. A plain text value makes the row readable
  // again.
  tamper("UPDATE patients SET phone = '555'");
  EXPECT_EQ(db->get_patient("p1")->value().phone, "555");
}

// Integer fields must hold an integer that fits in 32 bits. An out-of-range value gives a message
// with the value and index but no column name, while a wrong storage class gives a message that
// names the column.
TEST_F(RowMapping, IntegerFieldsByRangeAndKind) {
  const Case cases[] = {
      {"above_i32", "UPDATE treatment_plans SET acupuncture_cadence = 3000000000",
       "Integer 3000000000 out of range at index 8"},
      {"below_i32", "UPDATE treatment_plans SET acupuncture_cadence = -2147483649",
       "Integer -2147483649 out of range at index 8"},
      {"text_in_integer", "UPDATE treatment_plans SET acupuncture_cadence = '2'",
       "Invalid column type Text at index: 8, name: acupuncture_cadence"},
      {"null_in_integer", "UPDATE treatment_plans SET acupuncture_cadence = NULL",
       "Invalid column type Null at index: 8, name: acupuncture_cadence"},
  };
  for (const auto& c : cases) {
    tamper(c.tamper);
    EXPECT_EQ(failure_of(db->get_active_plan("p1")), c.message) << c.name;
  }
  // The lowest 32-bit value is the boundary that is still accepted, one above the value refused in
  // below_i32.
  tamper("UPDATE treatment_plans SET acupuncture_cadence = -2147483648");
  EXPECT_EQ(db->get_active_plan("p1")->value().acupuncture_cadence, -2147483648);

  // duration_min is at index 4 in the visit select. 2147483648 is one past the largest 32-bit
  // value.
  tamper("UPDATE visits SET duration_min = 2147483648");
  EXPECT_EQ(failure_of(db->get_visit("v1")), "Integer 2147483648 out of range at index 4");
  // A real value is refused even when it is whole, such as 2.0. Only the integer storage class
  // passes.
  tamper("UPDATE visits SET duration_min = 2.0");
  EXPECT_EQ(failure_of(db->get_visit("v1")), "Invalid column type Real at index: 4, name: duration_min");
}

// The range list reads the patient's name from a join at index 3, after s.id, s.plan_id and
// s.patient_id. The per-plan list has no name column, so kind moves up to index 3 there.
TEST_F(RowMapping, JoinedPatientNameAndSessionKind) {
  tamper("UPDATE patients SET name = NULL");
  EXPECT_EQ(failure_of(db->list_sessions_in_range("2024-01-01", "2024-01-01")),
            "Invalid column type Null at index: 3, name: name");
  // The name is restored first so that the only remaining fault is the NULL kind.
  tamper("UPDATE patients SET name = 'Ann'; UPDATE plan_sessions SET kind = NULL");
  EXPECT_EQ(failure_of(db->list_plan_sessions("pl1")), "Invalid column type Null at index: 3, name: kind");
}

// p2's integer name makes the whole list fail with the first bad row's message and the
// invalid_column_type kind. The valid rows p1 and p3 are not returned on their own.
TEST_F(RowMapping, OneBadRowFailsTheWholeList) {
  tamper("INSERT INTO patients (id, name, created_at) VALUES ('p2', 7, 't2'), ('p3', 'C', 't3')");
  auto list = db->list_patients();
  ASSERT_FALSE(list.has_value());
  EXPECT_EQ(list.error().message, "Invalid column type Integer at index: 1, name: name");
  EXPECT_EQ(list.error().kind, DbErrorKind::invalid_column_type);
}

// An empty SQLite message is replaced by the code and a description of it, and a code with no
// known description gets "Unknown error code". A non-empty message, as in the last case, is passed
// through unchanged.
TEST(DbErrorText, CodeWithoutMessageNamesTheCode) {
  EXPECT_EQ(DbError::from_sqlite(1299, "").message, "Error code 1299: A NOT NULL constraint failed");
  EXPECT_EQ(DbError::from_sqlite(5, "").message, "Error code 5: The database file is locked");
  EXPECT_EQ(DbError::from_sqlite(4242, "").message, "Error code 4242: Unknown error code");
  EXPECT_EQ(DbError::from_sqlite(19, "kept as is").message, "kept as is");
}

}  // namespace
}  // namespace lgv::db
