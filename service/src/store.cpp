/*
 * Keeps users, login tokens, a per-user diagnosis log and one stored secret in a single SQLite
 * file. Store::open creates the folder and the file with owner-only permissions, applies the
 * schema and returns a Store that owns the connection. Each method then takes the Store's mutex,
 * builds a Stmt, binds, steps and reads through small helpers. Stmt keeps its first failure, so
 * methods check only what step returns. Tokens and diagnoses reference users and are deleted along
 * with them, because foreign keys are switched on for this connection.
 */
#include "store.h"

#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <utility>

#include "base/try.hpp"

namespace lgv::service {

namespace {

// Every CREATE uses IF NOT EXISTS, so running this on each open against an existing file leaves
// its data alone. The users created_at is a text timestamp that SQLite fills in, while tokens and
// diagnoses store the caller's integer time.
const char* kSchema = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
PRAGMA foreign_keys = ON;
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  name TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  is_verified INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%S+00:00', 'now'))
);
CREATE TABLE IF NOT EXISTS tokens (
  token_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS diagnoses (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  month TEXT NOT NULL,
  patient_key TEXT,
  pattern TEXT,
  formula TEXT
);
CREATE INDEX IF NOT EXISTS diagnoses_by_user ON diagnoses(user_id, month);
CREATE TABLE IF NOT EXISTS settings (
  key TEXT PRIMARY KEY,
  value BLOB NOT NULL
);
)sql";

// A prepared statement that finalises itself. The first failure (prepare, bind or step) is kept
// and answered by step(), so a chain of binds needs no check after each.
class Stmt {
 public:
  // A failed prepare leaves stmt_ null, so usable() turns false, later binds are skipped, and
  // step() returns the prepare error.
  Stmt(sqlite3* db, const char* sql) : db_(db) {
    check(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr), "prepare");
  }
  // Finalising a null statement does nothing, so this also holds after a failed prepare.
  ~Stmt() { sqlite3_finalize(stmt_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt& bind(int i, const std::string& v) {
    if (usable())
      check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT), "bind");
    return *this;
  }
  Stmt& bind(int i, std::int64_t v) {
    if (usable()) check(sqlite3_bind_int64(stmt_, i, v), "bind");
    return *this;
  }
  // An empty optional binds SQL NULL, which the nullable diagnoses columns and the "?2 IS NULL"
  // month filter depend on.
  Stmt& bind(int i, const std::optional<std::string>& v) {
    if (v) return bind(i, *v);
    if (usable()) check(sqlite3_bind_null(stmt_, i), "bind");
    return *this;
  }
  Stmt& bind_blob(int i, const std::string& v) {
    if (usable())
      check(sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT), "bind");
    return *this;
  }
  // True with a row to read, false when the statement is done.
  StoreResult<bool> step() {
    // Once a failure is recorded, step returns that same error without calling SQLite again.
    if (usable()) {
      int rc = sqlite3_step(stmt_);
      if (rc == SQLITE_ROW) return true;
      if (rc == SQLITE_DONE) return false;
      // Any other code, such as a constraint failure, is recorded here and returned below as the
      // error text.
      check(rc, "step");
    }
    return std::unexpected(error_);
  }
  // The SQLite result code of the failure, SQLITE_OK while there is none.
  int failure_code() const { return code_; }
  // The byte count is taken after sqlite3_column_text, so it measures the text form. A NULL column
  // reads as empty.
  std::string text(int col) {
    auto p = sqlite3_column_text(stmt_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, col))
             : std::string();
  }
  std::int64_t integer(int col) { return sqlite3_column_int64(stmt_, col); }
  std::string blob(int col) {
    auto p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
    return p ? std::string(p, sqlite3_column_bytes(stmt_, col)) : std::string();
  }

 private:
  bool usable() const { return stmt_ != nullptr && code_ == SQLITE_OK; }
  // Only the first non-OK code is kept, and later failures leave code_ and error_ as they were.
  void check(int rc, const char* what) {
    if (rc == SQLITE_OK || code_ != SQLITE_OK) return;
    code_ = rc;
    error_ = std::string(what) + " failed: " + sqlite3_errmsg(db_);
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
  std::string error_;
};

// Runs a statement that answers no rows.
StoreResult<void> run(Stmt& s) {
  // A row coming back is not an error here; only a failure is passed on.
  LGV_TRY(s.step());
  return {};
}

// The one integer a count answers.
StoreResult<std::int64_t> single_integer(Stmt& s) {
  LGV_ASSIGN_OR_RETURN(auto r, s.step());
  // A count query yields a row even when nothing matches, so no row at all is reported as a
  // failure rather than as zero.
  if (!r) return std::unexpected(std::string("step failed: no row"));
  return s.integer(0);
}

// The column positions follow kUserColumns, so the two must change together.
User read_user(Stmt& s) {
  User u;
  u.id = s.integer(0);
  u.email = s.text(1);
  u.name = s.text(2);
  u.password_hash = s.text(3);
  u.is_verified = s.integer(4) != 0;
  u.created_at = s.text(5);
  return u;
}

StoreResult<std::optional<User>> one_user(Stmt& s) {
  LGV_ASSIGN_OR_RETURN(auto r, s.step());
  if (!r) return std::optional<User>();
  return std::optional<User>(read_user(s));
}

// Row is brace-initialised from a text and an integer, as NameCount and MonthCount are here, and
// rows come back in the query's order.
template <class Row>
StoreResult<std::vector<Row>> name_counts(Stmt& s) {
  std::vector<Row> out;
  for (;;) {
    LGV_ASSIGN_OR_RETURN(auto r, s.step());
    if (!r) return out;
    out.push_back({s.text(0), s.integer(1)});
  }
}

constexpr const char* kUserColumns =
    "SELECT id, email, name, password_hash, is_verified, created_at FROM users ";

}  // namespace

std::expected<std::unique_ptr<Store>, std::string> Store::open(const std::filesystem::path& file) {
  std::error_code ec;
  // The parent folder is created first because SQLite opens the file but does not make missing
  // directories.
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return std::unexpected("cannot create " + file.parent_path().string() + ": " + ec.message());
  ::chmod(file.parent_path().c_str(), 0700);
  sqlite3* db = nullptr;
  // FULLMUTEX serialises single SQLite calls, while the Store mutex also covers multi-step
  // sequences such as the purge then insert in insert_token.
  int rc = sqlite3_open_v2(file.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open may still return a handle that carries the message and has to be closed.
    // Without a handle, SQLite's text for the code is used.
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return std::unexpected("cannot open " + file.string() + ": " + msg);
  }
  ::chmod(file.c_str(), 0600);
  // A lock held by another connection is waited on for up to 5000 ms before the call fails as
  // busy.
  sqlite3_busy_timeout(db, 5000);
  char* err = nullptr;
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    sqlite3_close(db);
    return std::unexpected("cannot prepare " + file.string() + ": " + msg);
  }
  return std::unique_ptr<Store>(new Store(db));
}

Store::~Store() {
  sqlite3_close(db_);
}

std::expected<User, InsertUserError> Store::insert_user(const std::string& email, const std::string& name,
                                                        const std::string& password_hash) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "INSERT INTO users (email, name, password_hash) VALUES (?1, ?2, ?3)");
  s.bind(1, email).bind(2, name).bind(3, password_hash);
  if (!s.step()) {
    // Extended result codes keep the primary code in the low byte, so a UNIQUE violation on email
    // still matches. Because email is NOCASE, "A@x" and "a@x" collide.
    if ((s.failure_code() & 0xff) == SQLITE_CONSTRAINT) return std::unexpected(InsertUserError::email_taken);
    return std::unexpected(InsertUserError::failed);
  }
  // This is read under the same lock as the insert, so no other insert through this Store can
  // change the last rowid in between.
  std::int64_t id = sqlite3_last_insert_rowid(db_);
  // The row is read back to pick up the values SQLite filled in, is_verified and created_at.
  Stmt q(db_, (std::string(kUserColumns) + "WHERE id = ?1").c_str());
  q.bind(1, id);
  auto user = one_user(q);
  if (!user || !*user) return std::unexpected(InsertUserError::failed);
  return std::move(**user);
}

StoreResult<std::optional<User>> Store::user_by_email(const std::string& email) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, (std::string(kUserColumns) + "WHERE email = ?1").c_str());
  s.bind(1, email);
  return one_user(s);
}

StoreResult<std::optional<User>> Store::user_by_id(std::int64_t id) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, (std::string(kUserColumns) + "WHERE id = ?1").c_str());
  s.bind(1, id);
  return one_user(s);
}

StoreResult<void> Store::set_password_hash(std::int64_t user_id, const std::string& hash) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "UPDATE users SET password_hash = ?1 WHERE id = ?2");
  s.bind(1, hash).bind(2, user_id);
  return run(s);
}

StoreResult<bool> Store::set_verified(const std::string& email) {
  std::lock_guard lock(mutex_);
  // The comparison uses the column's NOCASE collation, so any casing of the email verifies the
  // account.
  Stmt s(db_, "UPDATE users SET is_verified = 1 WHERE email = ?1");
  s.bind(1, email);
  LGV_TRY(run(s));
  // A false result means no user has that email. An already verified user still counts as changed,
  // so it reads true.
  return sqlite3_changes(db_) > 0;
}

StoreResult<void> Store::insert_token(const std::string& token_hash, std::int64_t user_id, std::int64_t now,
                                      std::int64_t expires_at) {
  std::lock_guard lock(mutex_);
  {
    // Expired tokens are purged on each insert, so stale logins do not pile up. A token whose
    // expires_at equals now counts as expired both here and in user_for_token.
    Stmt purge(db_, "DELETE FROM tokens WHERE expires_at <= ?1");
    purge.bind(1, now);
    if (auto done = run(purge); !done) return done;
  }
  Stmt s(db_, "INSERT INTO tokens (token_hash, user_id, created_at, expires_at) VALUES (?1, ?2, ?3, ?4)");
  s.bind(1, token_hash).bind(2, user_id).bind(3, now).bind(4, expires_at);
  return run(s);
}

StoreResult<std::optional<std::int64_t>> Store::user_for_token(const std::string& token_hash,
                                                               std::int64_t now) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "SELECT user_id FROM tokens WHERE token_hash = ?1 AND expires_at > ?2");
  s.bind(1, token_hash).bind(2, now);
  LGV_ASSIGN_OR_RETURN(auto r, s.step());
  if (!r) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(s.integer(0));
}

StoreResult<void> Store::log_diagnosis(const DiagnosisLogEntry& e) {
  std::lock_guard lock(mutex_);
  Stmt s(db_,
         "INSERT INTO diagnoses (user_id, created_at, month, patient_key, pattern, formula) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  s.bind(1, e.user_id)
      .bind(2, e.created_at)
      .bind(3, e.month)
      .bind(4, e.patient_key)
      .bind(5, e.pattern)
      .bind(6, e.formula);
  return run(s);
}

StoreResult<std::int64_t> Store::diagnosis_count(std::int64_t user_id,
                                                 const std::optional<std::string>& month) {
  std::lock_guard lock(mutex_);
  // A null month makes the condition true for every row, so one statement serves both the all-time
  // count and a single month's count.
  Stmt s(db_, "SELECT count(*) FROM diagnoses WHERE user_id = ?1 AND (?2 IS NULL OR month = ?2)");
  s.bind(1, user_id).bind(2, month);
  return single_integer(s);
}

StoreResult<std::int64_t> Store::distinct_patients(std::int64_t user_id) {
  std::lock_guard lock(mutex_);
  Stmt s(db_,
         "SELECT count(DISTINCT patient_key) FROM diagnoses WHERE user_id = ?1 AND patient_key IS NOT NULL");
  s.bind(1, user_id);
  return single_integer(s);
}

StoreResult<std::vector<NameCount>> Store::top_formulas(std::int64_t user_id, int limit) {
  std::lock_guard lock(mutex_);
  Stmt s(db_,
         "SELECT formula, count(*) AS n FROM diagnoses WHERE user_id = ?1 AND formula IS NOT NULL "
         "GROUP BY formula ORDER BY n DESC, formula ASC LIMIT ?2");
  s.bind(1, user_id).bind(2, static_cast<std::int64_t>(limit));
  return name_counts<NameCount>(s);
}

StoreResult<std::int64_t> Store::diagnoses_with_formula(std::int64_t user_id) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "SELECT count(*) FROM diagnoses WHERE user_id = ?1 AND formula IS NOT NULL");
  s.bind(1, user_id);
  return single_integer(s);
}

StoreResult<std::vector<NameCount>> Store::top_patterns(std::int64_t user_id, int limit) {
  std::lock_guard lock(mutex_);
  Stmt s(db_,
         "SELECT pattern, count(*) AS n FROM diagnoses WHERE user_id = ?1 AND pattern IS NOT NULL "
         "GROUP BY pattern ORDER BY n DESC, pattern ASC LIMIT ?2");
  s.bind(1, user_id).bind(2, static_cast<std::int64_t>(limit));
  return name_counts<NameCount>(s);
}

StoreResult<std::vector<MonthCount>> Store::monthly_counts(std::int64_t user_id,
                                                           const std::string& from_month) {
  std::lock_guard lock(mutex_);
  Stmt s(db_,
         "SELECT month, count(*) FROM diagnoses WHERE user_id = ?1 AND month >= ?2 GROUP BY month ORDER BY "
         "month");
  s.bind(1, user_id).bind(2, from_month);
  return name_counts<MonthCount>(s);
}

StoreResult<std::string> Store::folder_secret() {
  std::lock_guard lock(mutex_);
  // This runs under the lock already held and is called twice, before the insert and after it.
  auto stored = [this]() -> StoreResult<std::optional<std::string>> {
    Stmt s(db_, "SELECT value FROM settings WHERE key = 'secret'");
    LGV_ASSIGN_OR_RETURN(auto r, s.step());
    if (!r) return std::optional<std::string>();
    return std::optional<std::string>(s.blob(0));
  };
  LGV_ASSIGN_OR_RETURN(auto existing, stored());
  if (existing) return std::move(*existing);
  // 32 random bytes from libsodium, stored as a blob so that every byte, zeros included, is kept
  // exactly.
  std::string secret(32, '\0');
  randombytes_buf(secret.data(), secret.size());
  // OR IGNORE leaves an existing 'secret' row in place without failing.
  Stmt ins(db_, "INSERT OR IGNORE INTO settings (key, value) VALUES ('secret', ?1)");
  ins.bind_blob(1, secret);
  LGV_TRY(run(ins));
  // Another process may have written its secret first; the stored one is the folder's.
  LGV_ASSIGN_OR_RETURN(auto now_stored, stored());
  // The freshly made secret is returned only if the re-read finds no row.
  return now_stored ? std::move(*now_stored) : secret;
}

}  // namespace lgv::service
