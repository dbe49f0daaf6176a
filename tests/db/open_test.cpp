// Opening the record store: the schema, the migration chain and the file's protection.
#include <sys/stat.h>

#include <fstream>

#include "db/schema.hpp"
#include "fixture.hpp"

namespace lgv::db {
namespace {

using test::RawDb;
using test::TempDir;
using Columns = std::vector<std::string>;

// Expected columns in table order; comparing whole vectors catches a missing, extra or reordered
// column. Later-added columns follow the base ones, with first_name and last_name last.
const Columns kPatientColumns = {"id",
                                 "name",
                                 "dob",
                                 "gender",
                                 "constitution",
                                 "allergies",
                                 "notes",
                                 "created_at",
                                 "insurance_id",
                                 "insurance_policy",
                                 "insurance_group",
                                 "insurance_plan_id",
                                 "phone",
                                 "email",
                                 "address",
                                 "medical_history",
                                 "emergency_contact",
                                 "insurance_card_front",
                                 "insurance_card_back",
                                 "first_name",
                                 "last_name"};
const Columns kVisitColumns = {"id",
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
                               "created_at",
                               "pain_scale_pre",
                               "pain_scale_post",
                               "treatment_start",
                               "treatment_end",
                               "icd10_codes",
                               "cpt_codes",
                               "insurer_id",
                               "report_draft",
                               "insurance_plan_id",
                               "report_draft_en"};
const Columns kPlanColumns = {
    "id",           "patient_id",     "created_visit_id",    "started_on",        "ends_on", "status",
    "formula_json", "acupoints_json", "acupuncture_cadence", "herb_cadence_days", "notes",   "created_at"};
const Columns kSessionColumns = {"id",           "plan_id",        "patient_id",
                                 "kind",         "scheduled_date", "scheduled_time",
                                 "duration_min", "completed_at",   "notes"};
const Columns kProfileColumns = {"id",
                                 "clinic_name",
                                 "clinic_address",
                                 "clinic_phone",
                                 "clinic_fax",
                                 "provider_name",
                                 "provider_credentials",
                                 "npi_number",
                                 "state_license",
                                 "tax_id",
                                 "default_cpt_codes",
                                 "created_at",
                                 "updated_at",
                                 "clinic_address_street",
                                 "clinic_address_city",
                                 "clinic_address_state",
                                 "clinic_address_zip",
                                 "provider_first_name",
                                 "provider_last_name",
                                 "oa_submitter_id"};

// The later columns as each migration step adds them, written out independently of the code.
const char* const kStepSql[] = {
    /* to 2 */
    "ALTER TABLE patients ADD COLUMN insurance_id TEXT; ALTER TABLE patients ADD COLUMN "
    "insurance_policy TEXT; ALTER TABLE patients ADD COLUMN insurance_group TEXT; ALTER TABLE "
    "visits ADD COLUMN pain_scale_pre INTEGER; ALTER TABLE visits ADD COLUMN pain_scale_post "
    "INTEGER; ALTER TABLE visits ADD COLUMN treatment_start TEXT; ALTER TABLE visits ADD COLUMN "
    "treatment_end TEXT; ALTER TABLE visits ADD COLUMN icd10_codes TEXT; ALTER TABLE visits ADD "
    "COLUMN cpt_codes TEXT; ALTER TABLE visits ADD COLUMN insurer_id TEXT; ALTER TABLE visits "
    "ADD COLUMN report_draft TEXT;",
    /* to 3 */
    "ALTER TABLE patients ADD COLUMN insurance_plan_id TEXT; ALTER TABLE visits ADD COLUMN "
    "insurance_plan_id TEXT;",
};

// EXPECT records the open error without stopping, so callers must check for nullptr themselves.
// utc_today is passed as empty and the log goes to the caller's stream so its text can be
// inspected.
std::unique_ptr<Database> open_quiet(const std::filesystem::path& dir, std::ostream& log) {
  auto db = Database::open(dir, {.utc_today = std::nullopt, .log = &log});
  EXPECT_TRUE(db.has_value()) << db.error().message;
  return db ? std::move(*db) : nullptr;
}

// Stat failure is reported with the path. Masking with 0777 keeps only the permission bits, so the
// file-type bits cannot disturb a comparison with 0600.
mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

// An empty log and no backups folder show that no backup is taken when the file did not exist
// before the open.
TEST(Open, FirstStartCreatesEveryTableAtVersion6) {
  TempDir dir;
  std::ostringstream log;
  auto db = open_quiet(dir.path(), log);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->data_dir(), dir.path());
  EXPECT_EQ(log.str(), "");  // no backup of a file that did not exist
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "backups"));

  RawDb raw(dir.path() / "lgv_patients.db");
  EXPECT_EQ(raw.user_version(), 6);
  EXPECT_EQ(raw.columns("patients"), kPatientColumns);
  EXPECT_EQ(raw.columns("visits"), kVisitColumns);
  EXPECT_EQ(raw.columns("treatment_plans"), kPlanColumns);
  EXPECT_EQ(raw.columns("plan_sessions"), kSessionColumns);
  EXPECT_EQ(raw.columns("clinic_profile"), kProfileColumns);
  // In LIKE the underscore matches any one character. The filter still leaves out SQLite's
  // automatic "sqlite_autoindex_" indexes, so only the six named indexes are listed.
  EXPECT_EQ(raw.rows("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%' "
                     "ORDER BY name"),
            (std::vector<std::vector<std::string>>{{"idx_plans_patient_id"},
                                                   {"idx_plans_status"},
                                                   {"idx_sessions_date"},
                                                   {"idx_sessions_patient_id"},
                                                   {"idx_sessions_plan_id"},
                                                   {"idx_visits_patient_id"}}));
}

// The first open creates the file and the second backs it up under backups/daily. Every directory
// must be 0700, and the file and each daily backup 0600.
TEST(Open, NewFilesAndBackupsArePrivate) {
  TempDir dir;
  std::ostringstream log;
  { ASSERT_NE(open_quiet(dir.path(), log), nullptr); }
  EXPECT_EQ(mode_of(dir.path() / "lgv_patients.db"), 0600u);
  { ASSERT_NE(open_quiet(dir.path(), log), nullptr); }  // second start makes a backup
  EXPECT_EQ(mode_of(dir.path() / "backups"), 0700u);
  EXPECT_EQ(mode_of(dir.path() / "backups" / "daily"), 0700u);
  EXPECT_EQ(mode_of(dir.path() / "backups" / "weekly"), 0700u);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "backups" / "daily")) {
    EXPECT_EQ(mode_of(entry.path()), 0600u) << entry.path();
  }
}

// The whole schema text is joined with ';' before and after a second open; equality shows that a
// file already at version 6 gets no DDL.
TEST(Open, SecondStartChangesNothing) {
  TempDir dir;
  std::ostringstream log;
  { ASSERT_NE(open_quiet(dir.path(), log), nullptr); }
  std::string schema_before;
  {
    RawDb raw(dir.path() / "lgv_patients.db");
    // The raw connection lives only in this block, so it is closed before the store reopens the
    // file.
    schema_before = raw.scalar("SELECT group_concat(sql, ';') FROM sqlite_master");
  }
  { ASSERT_NE(open_quiet(dir.path(), log), nullptr); }
  RawDb raw(dir.path() / "lgv_patients.db");
  EXPECT_EQ(raw.user_version(), 6);
  EXPECT_EQ(raw.scalar("SELECT group_concat(sql, ';') FROM sqlite_master"), schema_before);
}

// A file prepared by hand at some schema version; `steps` is how many of the later-column
// steps (to 2, to 3) to apply before setting the version.
struct OldFile {
  // Gives the instance its test name, so it must hold only letters, digits and underscores.
  const char* name;
  // Number of kStepSql strings applied, from 0 to 2; more would index past the array.
  int steps;
  // Written to user_version after the columns, so a file can claim a version its columns do not
  // match.
  int version;
  bool expect_first_name;  // did the step to 6 run?
};

// Fixture that only carries the OldFile parameter.
class OldVersions : public ::testing::TestWithParam<OldFile> {};

// Builds the base schema, applies the chosen steps and stamps the version. The open then either
// brings every table up to version 6 or leaves the file exactly as it was.
TEST_P(OldVersions, MigratesFromTheRecordedVersion) {
  const OldFile& c = GetParam();
  TempDir dir;
  {
    RawDb raw(dir.path() / "lgv_patients.db");
    raw.exec(SCHEMA_SQL);
    for (int i = 0; i < c.steps; ++i) raw.exec(kStepSql[i]);
    raw.exec("PRAGMA user_version = " + std::to_string(c.version));
  }
  std::ostringstream log;
  auto db = open_quiet(dir.path(), log);
  ASSERT_NE(db, nullptr);
  RawDb raw(dir.path() / "lgv_patients.db");
  if (c.expect_first_name) {
    EXPECT_EQ(raw.user_version(), 6);
    EXPECT_EQ(raw.columns("patients"), kPatientColumns);
    EXPECT_EQ(raw.columns("visits"), kVisitColumns);
    EXPECT_EQ(raw.columns("clinic_profile"), kProfileColumns);
  } else {
    EXPECT_EQ(raw.user_version(), c.version);
    // SCHEMA_SQL creates the first eight patient columns, id through created_at, so eight means no
    // step ran.
    EXPECT_EQ(raw.columns("patients").size(), 8u);  // untouched base shape
  }
}

// Versions 0 and -5 both migrate from the base tables, and version 3 already has both step
// columns. Version 9 is newer than 6 and is left as it stands.
INSTANTIATE_TEST_SUITE_P(Cases, OldVersions,
                         ::testing::Values(OldFile{"base_tables_never_versioned", 0, 0, true},
                                           OldFile{"negative_version_like_zero", 0, -5, true},
                                           OldFile{"version_1", 0, 1, true}, OldFile{"version_3", 2, 3, true},
                                           OldFile{"newer_version_9_left_alone", 0, 9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The version says 1 but insurance_id already exists, so the step to 2 adds it again and SQLite
// refuses. Open fails with SQLite's message and user_version stays 1.
TEST(Open, ColumnAddedByHandBelowItsVersionStopsTheStart) {
  TempDir dir;
  {
    RawDb raw(dir.path() / "lgv_patients.db");
    raw.exec(SCHEMA_SQL);
    raw.exec("ALTER TABLE patients ADD COLUMN insurance_id TEXT; PRAGMA user_version = 1;");
  }
  std::ostringstream log;
  auto db = Database::open(dir.path(), {.utc_today = std::nullopt, .log = &log});
  ASSERT_FALSE(db.has_value());
  EXPECT_EQ(db.error().message, "duplicate column name: insurance_id");
  RawDb raw(dir.path() / "lgv_patients.db");
  EXPECT_EQ(raw.user_version(), 1);
}

// 4096 'x' bytes carry no SQLite header, and the error text is SQLite's own.
TEST(Open, FileThatIsNotADatabaseFails) {
  TempDir dir;
  {
    std::ofstream out(dir.path() / "lgv_patients.db");
    out << std::string(4096, 'x');
  }
  std::ostringstream log;
  auto db = Database::open(dir.path(), {.utc_today = std::nullopt, .log = &log});
  ASSERT_FALSE(db.has_value());
  EXPECT_EQ(db.error().message, "file is not a database");
}

// The data folder is not created on demand; the message comes from SQLite failing to open the
// file.
TEST(Open, MissingFolderFails) {
  TempDir dir;
  std::ostringstream log;
  auto db = Database::open(dir.path() / "absent", {.utc_today = std::nullopt, .log = &log});
  ASSERT_FALSE(db.has_value());
  EXPECT_EQ(db.error().message, "unable to open database file");
}

// 0xE9 alone is not valid UTF-8. The failure has kind path, and because no file exists afterwards,
// the check comes before anything is written to disk.
TEST(Open, PathThatIsNotUtf8Fails) {
  TempDir dir;
  const auto odd = dir.path() / "caf\xe9";  // Latin-1 byte, not UTF-8
  std::filesystem::create_directory(odd);
  std::ostringstream log;
  auto db = Database::open(odd, {.log = &log});
  ASSERT_FALSE(db.has_value());
  EXPECT_EQ(db.error().kind, DbErrorKind::path);
  EXPECT_FALSE(std::filesystem::exists(odd / "lgv_patients.db"));
}

// Inserting a visit for an unknown patient fails. sqlite_code holds the extended
// SQLITE_CONSTRAINT_FOREIGNKEY rather than plain SQLITE_CONSTRAINT.
TEST(Open, ForeignKeysAreEnforced) {
  TempDir dir;
  std::ostringstream log;
  auto db = open_quiet(dir.path(), log);
  ASSERT_NE(db, nullptr);
  auto visit = db->create_visit({.patient_id = "nobody", .date = "2024-01-01"});
  ASSERT_FALSE(visit.has_value());
  EXPECT_EQ(visit.error().message, "FOREIGN KEY constraint failed");
  EXPECT_EQ(visit.error().sqlite_code, SQLITE_CONSTRAINT_FOREIGNKEY);  // extended codes are on
}

// The other connection's exclusive lock outlasts the 50 ms busy timeout, so the read fails. After
// ROLLBACK the same store reads 0, which shows the failure left it usable.
TEST(Open, LockHeldByAnotherConnectionTimesOut) {
  TempDir dir;
  std::ostringstream log;
  auto db = Database::open(
      dir.path(), {.utc_today = std::nullopt, .log = &log, .busy_timeout = std::chrono::milliseconds(50)});
  ASSERT_TRUE(db.has_value());
  RawDb other(dir.path() / "lgv_patients.db");
  other.exec("BEGIN EXCLUSIVE");
  auto count = (*db)->get_patient_count();
  ASSERT_FALSE(count.has_value());
  EXPECT_EQ(count.error().message, "database is locked");
  other.exec("ROLLBACK");
  EXPECT_EQ((*db)->get_patient_count().value_or(-1), 0);
}

}  // namespace
}  // namespace lgv::db
