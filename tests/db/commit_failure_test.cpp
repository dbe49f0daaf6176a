// A COMMIT that fails after SQLite has rolled the transaction back by itself must still fail
// the operation. A small VFS wrapper makes every file sync fail on demand; syncs happen only
// while committing.
#include <atomic>
#include <cstring>

#include "db/query.hpp"
#include "fixture.hpp"

namespace lgv::db {
namespace {

// Atomic, because x_sync reads it on whatever thread SQLite syncs from. The tests raise it only
// around the calls whose commit must fail, and TearDown clears it.
std::atomic<bool> g_fail_sync{false};

// SQLite allocates szOsFile bytes per open file and passes them to x_open. base comes first, so
// the sqlite3_file pointer SQLite holds can be cast back to FaultyFile. real is a separate
// allocation sized for the real VFS.
struct FaultyFile {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* real_of(sqlite3_file* f) {
  return reinterpret_cast<FaultyFile*>(f)->real;
}

// SQLite calls xClose only for files whose open succeeded. This closes the real file if it has
// methods, then frees the block x_open allocated.
int x_close(sqlite3_file* f) {
  sqlite3_file* real = real_of(f);
  int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  sqlite3_free(real);
  return rc;
}
int x_read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  return real_of(f)->pMethods->xRead(real_of(f), b, n, o);
}
int x_write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  return real_of(f)->pMethods->xWrite(real_of(f), b, n, o);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
  return real_of(f)->pMethods->xTruncate(real_of(f), size);
}
// Every other method forwards to the real file. Only this one can fail, with the fsync I/O code
// the first test expects as sqlite_code.
int x_sync(sqlite3_file* f, int flags) {
  if (g_fail_sync) return SQLITE_IOERR_FSYNC;
  return real_of(f)->pMethods->xSync(real_of(f), flags);
}
int x_file_size(sqlite3_file* f, sqlite3_int64* size) {
  return real_of(f)->pMethods->xFileSize(real_of(f), size);
}
int x_lock(sqlite3_file* f, int l) {
  return real_of(f)->pMethods->xLock(real_of(f), l);
}
int x_unlock(sqlite3_file* f, int l) {
  return real_of(f)->pMethods->xUnlock(real_of(f), l);
}
int x_check_reserved(sqlite3_file* f, int* out) {
  return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out);
}
int x_file_control(sqlite3_file* f, int op, void* arg) {
  return real_of(f)->pMethods->xFileControl(real_of(f), op, arg);
}
int x_sector_size(sqlite3_file* f) {
  return real_of(f)->pMethods->xSectorSize(real_of(f));
}
int x_device_characteristics(sqlite3_file* f) {
  return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f));
}

// Version 1 of sqlite3_io_methods uses only the twelve methods listed. The six trailing nulls
// leave the shared-memory and memory-map members of later versions unset.
const sqlite3_io_methods kFaultyIo = {1,
                                      x_close,
                                      x_read,
                                      x_write,
                                      x_truncate,
                                      x_sync,
                                      x_file_size,
                                      x_lock,
                                      x_unlock,
                                      x_check_reserved,
                                      x_file_control,
                                      x_sector_size,
                                      x_device_characteristics,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};

sqlite3_vfs* g_real_vfs = nullptr;
sqlite3_vfs g_faulty_vfs;

// On a failed real open the block is freed and base.pMethods stays null, so SQLite makes no
// x_close call that would free it twice.
int x_open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
  auto* wrapper = reinterpret_cast<FaultyFile*>(file);
  wrapper->base.pMethods = nullptr;
  wrapper->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_real_vfs->szOsFile));
  std::memset(wrapper->real, 0, static_cast<std::size_t>(g_real_vfs->szOsFile));
  int rc = g_real_vfs->xOpen(g_real_vfs, name, wrapper->real, flags, out_flags);
  if (rc != SQLITE_OK) {
    sqlite3_free(wrapper->real);
    return rc;
  }
  wrapper->base.pMethods = &kFaultyIo;
  return SQLITE_OK;
}

// Installs the wrapper as the default VFS for one test.
class CommitFailure : public ::testing::Test {
 protected:
  // Copies the default VFS and swaps in x_open and the wrapper's size, so every connection opened
  // during the test goes through the wrapper. Registering with 1 makes it the default.
  void SetUp() override {
    g_real_vfs = sqlite3_vfs_find(nullptr);
    g_faulty_vfs = *g_real_vfs;
    g_faulty_vfs.zName = "lgv-faulty-sync";
    g_faulty_vfs.szOsFile = sizeof(FaultyFile);
    g_faulty_vfs.xOpen = x_open;
    g_faulty_vfs.pNext = nullptr;
    ASSERT_EQ(sqlite3_vfs_register(&g_faulty_vfs, 1), SQLITE_OK);
  }
  // Runs even after a failed ASSERT, so the flag is cleared and the saved VFS becomes the default
  // again for later tests.
  void TearDown() override {
    g_fail_sync = false;
    sqlite3_vfs_unregister(&g_faulty_vfs);
    sqlite3_vfs_register(g_real_vfs, 1);
  }
};

// Trace callback that counts statements whose text is exactly ROLLBACK, so the test can see
// whether the Transaction sent one.
int count_rollbacks(unsigned, void* ctx, void* stmt, void*) {
  const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
  if (sql != nullptr && std::string(sql) == "ROLLBACK") ++*static_cast<int*>(ctx);
  return 0;
}

TEST_F(CommitFailure, TransactionReportsCommitsErrorAndRunsNoRollbackOnceSqliteRolledBack) {
  test::TempDir dir;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "t.db").c_str(), &db), SQLITE_OK);
  // Extended codes let the commit's error carry SQLITE_IOERR_FSYNC rather than the plain I/O error
  // code.
  sqlite3_extended_result_codes(db, 1);
  ASSERT_TRUE(detail::exec_batch(db, "CREATE TABLE t (x)"));
  int rollbacks = 0;
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, count_rollbacks, &rollbacks);

  auto tx = detail::Transaction::begin(db);
  ASSERT_TRUE(tx.has_value());
  ASSERT_TRUE(detail::exec_batch(db, "INSERT INTO t VALUES (1)"));
  // Syncs happen only while committing, so the flag is raised just around commit; the INSERT
  // before it has already succeeded.
  g_fail_sync = true;
  auto committed = tx->commit();
  g_fail_sync = false;
  ASSERT_FALSE(committed.has_value());
  EXPECT_EQ(committed.error().message, "disk I/O error");
  EXPECT_EQ(committed.error().sqlite_code, SQLITE_IOERR_FSYNC);
  EXPECT_FALSE(detail::in_transaction(db));  // SQLite rolled back by itself ...
  EXPECT_EQ(rollbacks, 0);                   // ... so no ROLLBACK was sent
  // Replacing the held Transaction destroys it. A ROLLBACK sent on destruction would raise the
  // counter.
  tx = std::unexpected(DbError{});           // destroying it sends none either
  EXPECT_EQ(rollbacks, 0);

  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM t", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // Zero rows: SQLite's own rollback undid the inserted row.
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(CommitFailure, PlanIsNotAnsweredAsCreated) {
  test::TempDir dir;
  std::ostringstream log;
  auto opened = Database::open(dir.path(), {.log = &log});
  ASSERT_TRUE(opened.has_value()) << opened.error().message;
  Database& store = **opened;
  const std::string patient = store.create_patient({.name = "p"})->id;
  const std::string visit = store.create_visit({.patient_id = patient, .date = "d"})->id;
  const TreatmentPlanCreate in{.patient_id = patient,
                               .created_visit_id = visit,
                               .started_on = "2024-01-01",
                               .weeks = 2,
                               .acupuncture_cadence = 2,
                               .herb_cadence_days = 7};
  const std::string first = store.create_treatment_plan(in)->id;

  // Both calls reach a failing commit. Each must answer the error instead of a result built before
  // committing.
  g_fail_sync = true;
  auto plan = store.create_treatment_plan(in);
  auto update = store.update_treatment_plan({.id = first, .notes = "lost"});
  g_fail_sync = false;
  ASSERT_FALSE(plan.has_value());
  EXPECT_EQ(plan.error().message, "disk I/O error");
  ASSERT_FALSE(update.has_value());
  EXPECT_EQ(update.error().message, "disk I/O error");

  auto plans = store.list_patient_plans(patient);
  ASSERT_TRUE(plans.has_value()) << plans.error().message;
  // Only the first plan remains, still active, with no notes and its session count unchanged at 4.
  ASSERT_EQ(plans->size(), 1u);
  EXPECT_EQ((*plans)[0].status, "active");
  EXPECT_FALSE((*plans)[0].notes.has_value());
  EXPECT_EQ(store.list_plan_sessions(first)->size(), 4u);
}

}  // namespace
}  // namespace lgv::db
