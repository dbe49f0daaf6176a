// A statement the service's database cannot run is reported, never read as "none" or zero.
#include <sqlite3.h>

#include "service_fixture.h"
#include "store.h"

namespace lgv::service::testing {
namespace {

// Opens a second connection to the store's database file, so tables can be dropped while the Store
// keeps its own connection open; a failed statement is reported with SQLite's message.
void run_sql(const std::filesystem::path& db_file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(db_file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(StoreFailures, FailedStatementsAreErrorsNotEmptyAnswers) {
  auto dir = make_temp_dir();
  auto store = Store::open(dir / "service.db");
  ASSERT_TRUE(store) << store.error();
  auto& s = **store;
  ASSERT_TRUE(s.insert_user("a@clinic.example", "A", "hash"));
  auto user = s.user_by_email("a@clinic.example");
  ASSERT_TRUE(user && *user);
  // A missing user and a count of 0 are the normal answers; they are what a failed statement must
  // never be mistaken for.
  EXPECT_TRUE(s.user_by_email("nobody@clinic.example").value() == std::nullopt);
  EXPECT_EQ(s.diagnosis_count((*user)->id, std::nullopt).value(), 0);

  // Foreign key checks are turned off on this connection so the users table can be dropped.
  run_sql(dir / "service.db",
          "PRAGMA foreign_keys = OFF; DROP TABLE diagnoses; DROP TABLE tokens; DROP TABLE users;");
  // The store's next statement now fails with "no such table", and that must come back as the
  // error.
  auto missing = s.user_by_email("a@clinic.example");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("no such table"), std::string::npos) << missing.error();
  // Each remaining read and write must also report an error instead of 0, nothing or success.
  EXPECT_FALSE(s.user_by_id(1));
  EXPECT_FALSE(s.diagnosis_count(1, std::nullopt));
  EXPECT_FALSE(s.distinct_patients(1));
  EXPECT_FALSE(s.top_formulas(1, 5));
  EXPECT_FALSE(s.monthly_counts(1, "2026-01"));
  EXPECT_FALSE(s.log_diagnosis(DiagnosisLogEntry{1, 0, "2026-01", std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_FALSE(s.user_for_token("x", 0));
  EXPECT_FALSE(s.insert_token("x", 1, 0, 1));
  EXPECT_FALSE(s.set_verified("a@clinic.example"));
  store->reset();
  std::filesystem::remove_all(dir);
}

TEST(StoreFailures, TheServiceAnswers500WhereItOnceAnsweredZerosOrAWrongPassword) {
  RunningService service(test_config());
  Api api(service.port());
  api.sign_up("broken@clinic.example", "the-password");
  // Only diagnoses is dropped here, so the signed-in token still works and the summary's failure
  // is a 500, not zero counts.
  run_sql(service.data_dir() / "service.db", "DROP TABLE diagnoses");
  auto summary = api.get("/api/analytics/summary");
  EXPECT_EQ(summary.status, 500) << summary.raw;

  run_sql(service.data_dir() / "service.db",
          "PRAGMA foreign_keys = OFF; DROP TABLE tokens; DROP TABLE users;");
  // Without a token, login must look the user up; once that lookup fails, the answer must be a 500
  // and not a wrong-password reply.
  api.clear_token();
  auto login =
      api.post("/api/auth/login", {{"email", "broken@clinic.example"}, {"password", "the-password"}});
  EXPECT_EQ(login.status, 500) << login.raw;
  EXPECT_EQ(login.body["detail"], "Could not sign in");
}

}  // namespace
}  // namespace lgv::service::testing
