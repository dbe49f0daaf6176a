// Start-up backups and their pruning.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "db/backup.hpp"
#include "fixture.hpp"

namespace lgv::db {
namespace {

using namespace std::chrono;
using test::TempDir;
namespace fs = std::filesystem;

// Two consecutive days. A weekly copy is made only on the Monday, as the tests below show by
// contrast.
constexpr sys_days kTuesday = sys_days{2024y / March / 5d};
constexpr sys_days kMonday = sys_days{2024y / March / 4d};

void write_file(const fs::path& p, const std::string& content = "x") {
  std::ofstream out(p, std::ios::binary);
  out << content;
}

// Sorted, so the comparisons do not depend on the directory iterator's order.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class Backup : public ::testing::Test {
 protected:
  void SetUp() override { write_file(db_path(), "database bytes"); }
  fs::path db_path() const { return dir.path() / "lgv_patients.db"; }
  fs::path daily() const { return dir.path() / "backups" / "daily"; }
  fs::path weekly() const { return dir.path() / "backups" / "weekly"; }
  // The day comes from the test, not the clock. Log lines go to the fixture's stream, so tests can
  // compare them word for word.
  void run(sys_days day) { backup_database(dir.path(), db_path(), day, log, milliseconds(50)); }

  TempDir dir;
  std::ostringstream log;
};

TEST_F(Backup, TuesdayMakesOnlyTheDailyCopy) {
  run(kTuesday);
  EXPECT_EQ(names_in(daily()), std::vector<std::string>{"lgv_patients_2024-03-05.db"});
  EXPECT_TRUE(names_in(weekly()).empty());
  EXPECT_EQ(read_file(daily() / "lgv_patients_2024-03-05.db"), "database bytes");
  EXPECT_EQ(log.str(), "[backup] wrote " + (daily() / "lgv_patients_2024-03-05.db").string() + "\n");
}

// A second pass on the same day writes nothing and logs nothing. The copy keeps the first pass's
// bytes even though the database has changed since.
TEST_F(Backup, SameDayAgainNeverOverwrites) {
  run(kTuesday);
  write_file(db_path(), "changed later that day");
  log.str("");
  run(kTuesday);
  EXPECT_EQ(log.str(), "");
  EXPECT_EQ(read_file(daily() / "lgv_patients_2024-03-05.db"), "database bytes");
}

TEST_F(Backup, MondayMakesDailyAndWeeklyCopiesAndPrunesWeeklyToFour) {
  fs::create_directories(weekly());
  // Five old weekly copies plus the new Monday one make six. Pruning to four removes the two
  // oldest names and keeps the three latest old ones beside the new copy.
  for (const char* d : {"2024-01-29", "2024-02-05", "2024-02-12", "2024-02-19", "2024-02-26"}) {
    write_file(weekly() / ("lgv_patients_" + std::string(d) + ".db"));
  }
  run(kMonday);
  EXPECT_EQ(names_in(daily()), std::vector<std::string>{"lgv_patients_2024-03-04.db"});
  EXPECT_EQ(names_in(weekly()),
            (std::vector<std::string>{"lgv_patients_2024-02-12.db", "lgv_patients_2024-02-19.db",
                                      "lgv_patients_2024-02-26.db", "lgv_patients_2024-03-04.db"}));
  EXPECT_EQ(log.str(), "[backup] wrote " + (daily() / "lgv_patients_2024-03-04.db").string() +
                           "\n[backup] wrote " + (weekly() / "lgv_patients_2024-03-04.db").string() + "\n");
}

// Pruning counts names ending in the lowercase ".db" and removes from the front of the sorted
// order, whatever date, if any, the name holds.
TEST_F(Backup, DailyKeepsTheSevenLastNamesWhateverTheyAre) {
  fs::create_directories(daily());
  for (int day = 1; day <= 8; ++day) {
    write_file(daily() / ("lgv_patients_2024-02-0" + std::to_string(day) + ".db"));
  }
  write_file(daily() / "archive.db");  // sorts first: removed first
  write_file(daily() / "notes.db");    // sorts last: survives
  write_file(daily() / "readme.txt");  // not a copy at all
  write_file(daily() / "a.DB");
  write_file(daily() / "a.db.bak");
  write_file(daily() / ".db");
  run(kTuesday);  // adds 2024-03-05: 11 ".db" names, 4 removed
  // Of the 11 counted names, the four first in sort order go: archive.db and the three earliest
  // dated copies. ".db", "a.DB" and "a.db.bak" are outside the count and stay.
  EXPECT_EQ(names_in(daily()),
            (std::vector<std::string>{".db", "a.DB", "a.db.bak", "lgv_patients_2024-02-04.db",
                                      "lgv_patients_2024-02-05.db", "lgv_patients_2024-02-06.db",
                                      "lgv_patients_2024-02-07.db", "lgv_patients_2024-02-08.db",
                                      "lgv_patients_2024-03-05.db", "notes.db", "readme.txt"}));
}

TEST_F(Backup, UnremovableCopyIsReportedAndPruningGoesOn) {
  fs::create_directories(daily() / "lgv_patients_2024-01-01.db");  // a folder: cannot be unlinked
  for (int day = 2; day <= 8; ++day) {
    write_file(daily() / ("lgv_patients_2024-01-0" + std::to_string(day) + ".db"));
  }
  run(kTuesday);  // 9 names: the first two go
  // The folder's failure is logged and pruning goes on. The failed removal still uses one of the
  // two slots, so only one real file is removed and the third survives.
  EXPECT_NE(
      log.str().find("[backup] failed to prune " + (daily() / "lgv_patients_2024-01-01.db").string() + ": "),
      std::string::npos)
      << log.str();
  EXPECT_FALSE(fs::exists(daily() / "lgv_patients_2024-01-02.db"));
  EXPECT_TRUE(fs::exists(daily() / "lgv_patients_2024-01-03.db"));
}

TEST_F(Backup, FolderThatCannotBeCreatedSkipsThePass) {
  // A plain file where the backups folder belongs makes folder creation fail. The pass then logs a
  // single "skipped" line and writes nothing more.
  write_file(dir.path() / "backups", "a file in the folder's place");
  run(kTuesday);
  EXPECT_EQ(log.str().rfind("[backup] skipped: ", 0), 0u) << log.str();
  const std::string lines = log.str();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1);
}

TEST_F(Backup, FailedCopyLeavesNothingBehind) {
  fs::remove(db_path());
  fs::create_directory(db_path());  // opens, but every read fails
  run(kTuesday);
  // The copy failure is reported with the read error's text. The daily folder is created but left
  // empty.
  EXPECT_EQ(log.str(), "[backup] skipped: Is a directory (os error 21)\n");
  EXPECT_TRUE(names_in(daily()).empty());  // neither a copy nor its temporary name
  EXPECT_TRUE(names_in(weekly()).empty());
}

// A leftover ".partial" file from a cut-short pass does not block the day's copy, and it is gone
// after the pass.
TEST_F(Backup, StaleUnfinishedCopyIsNeitherCountedNorKept) {
  fs::create_directories(daily());
  write_file(daily() / "lgv_patients_2024-03-05.db.partial", "cut short");
  run(kTuesday);
  EXPECT_EQ(names_in(daily()), std::vector<std::string>{"lgv_patients_2024-03-05.db"});
  EXPECT_EQ(read_file(daily() / "lgv_patients_2024-03-05.db"), "database bytes");
}

// Runs a write in a child process that dies part way, its changed pages already in the file and
// their old content in the journal beside it: the state a crash or a kill leaves on disk.
void crash_mid_write(const fs::path& db_file) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open(db_file.c_str(), &db) != SQLITE_OK) ::_exit(2);
    // A small page cache makes SQLite write changed pages into the file long before COMMIT.
    if (sqlite3_exec(db, "PRAGMA cache_size = -64; BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
      ::_exit(3);
    const fs::path journal = db_file.string() + "-journal";
    // Up to 200 updates of 20 rows each, every row growing to 1500 random bytes, until the
    // rollback journal passes 1 MiB.
    for (int first = 1; first <= 4000; first += 20) {
      const std::string sql = "UPDATE t SET v = 1, x = randomblob(1500) WHERE rowid BETWEEN " +
                              std::to_string(first) + " AND " + std::to_string(first + 19);
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(4);
      std::error_code ec;
      // _exit skips SQLite's cleanup, so the open transaction is neither committed nor rolled back
      // and the journal stays on disk beside the file.
      if (fs::file_size(journal, ec) > (1u << 20)) ::_exit(0);  // the chosen point: die here
    }
    ::_exit(5);  // never reached the point
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Only exit status 0 means the child reached the chosen point. Statuses 2 to 5 each mark a
  // different step that failed first.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// integrity_check and the rows as last committed, of a copy.
std::string summary_of(const fs::path& copy) {
  // "ok 4000/4000" means the integrity check passes and all 4000 rows still have v = 0, that is,
  // none of the uncommitted updates shows.
  test::RawDb db(copy);
  return db.scalar("PRAGMA integrity_check(1)") + " " + db.scalar("SELECT count(*) FROM t WHERE v = 0") +
         "/" + db.scalar("SELECT count(*) FROM t");
}

TEST_F(Backup, CopyAfterACrashMidWriteIsTheLastCommittedDatabase) {
  fs::remove(db_path());
  {
    test::RawDb db(db_path());
    db.exec(
        "CREATE TABLE t(v INTEGER, x BLOB);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000)"
        " INSERT INTO t SELECT 0, zeroblob(1000) FROM n;");
  }
  crash_mid_write(db_path());
  const fs::path journal = db_path().string() + "-journal";
  ASSERT_TRUE(fs::exists(journal));
  // The file alone, as it lies, is not the committed database.
  const fs::path raw = dir.path() / "raw-copy.db";
  // copy_file takes the bytes alone, without the journal, so this copy shows the half-written
  // pages instead of the committed state.
  fs::copy_file(db_path(), raw);
  ASSERT_NE(summary_of(raw), "ok 4000/4000");

  // The pass is expected to open the database through SQLite, which rolls the leftover journal
  // back. That is why both copies and the live file summarise as committed and the journal is gone
  // afterwards.
  run(kMonday);
  EXPECT_EQ(summary_of(daily() / "lgv_patients_2024-03-04.db"), "ok 4000/4000");
  EXPECT_EQ(summary_of(weekly() / "lgv_patients_2024-03-04.db"), "ok 4000/4000");
  EXPECT_FALSE(fs::exists(journal));  // rolled back before the copy
  EXPECT_EQ(summary_of(db_path()), "ok 4000/4000");
}

TEST_F(Backup, DatabaseLockedByAnotherWriterSkipsThePass) {
  fs::remove(db_path());
  test::RawDb other(db_path());
  // The exclusive transaction stays open for the whole pass. The pass therefore reports SQLite's
  // lock message and makes no copy; the COMMIT afterwards ends the other writer's transaction.
  other.exec("CREATE TABLE t(v); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1)");
  run(kTuesday);
  EXPECT_EQ(log.str(), "[backup] skipped: database is locked\n");
  EXPECT_TRUE(names_in(daily()).empty());
  other.exec("COMMIT");
}

TEST(PruneBackups, UnlistableFolderIsAnError) {
  TempDir dir;
  std::ostringstream log;
  // A folder that cannot be listed is an error answered with the OS error text, not an empty
  // prune.
  auto pruned = prune_backups(dir.path() / "missing", 7, log);
  ASSERT_FALSE(pruned.has_value());
  EXPECT_EQ(pruned.error(), "No such file or directory (os error 2)");
}

TEST(OpenBackups, ExistingFileIsBackedUpBeforeOpening) {
  TempDir dir;
  std::ostringstream log;
  { ASSERT_TRUE(Database::open(dir.path(), {.utc_today = kTuesday, .log = &log}).has_value()); }
  EXPECT_EQ(log.str(), "");
  { ASSERT_TRUE(Database::open(dir.path(), {.utc_today = kTuesday, .log = &log}).has_value()); }
  EXPECT_TRUE(fs::exists(dir.path() / "backups" / "daily" / "lgv_patients_2024-03-05.db"));
  test::RawDb copy(dir.path() / "backups" / "daily" / "lgv_patients_2024-03-05.db");
  // The copy has user_version 6, so it holds the database as the first open left it.
  EXPECT_EQ(copy.user_version(), 6);
}

TEST(OpenBackups, FailingBackupDoesNotStopTheStart) {
  TempDir dir;
  std::ostringstream log;
  { ASSERT_TRUE(Database::open(dir.path(), {.utc_today = kTuesday, .log = &log}).has_value()); }
  // A file in the backups folder's place makes the second open's backup fail. The open still
  // succeeds, and the log starts with the skipped line.
  write_file(dir.path() / "backups", "blocks the folder");
  auto db = Database::open(dir.path(), {.utc_today = kTuesday, .log = &log});
  EXPECT_TRUE(db.has_value());
  EXPECT_EQ(log.str().rfind("[backup] skipped: ", 0), 0u) << log.str();
}

}  // namespace
}  // namespace lgv::db
