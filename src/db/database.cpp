/*
 * Opens the record store. An existing file is backed up first, and then the connection is opened
 * with extended result codes and a busy wait. The schema and migrations are applied under the
 * object's mutex before the Database is returned.
 */
#include "db/database.hpp"

#include <sqlite3.h>

#include <iostream>
#include <utility>

#include "base/files.hpp"
#include "base/utf8.hpp"
#include "db/backup.hpp"
#include "db/dates.hpp"
#include "db/schema.hpp"
#include "db/statement.hpp"

namespace lgv::db {
Database::Database(std::filesystem::path data_dir, sqlite3* conn)
    : data_dir_(std::move(data_dir)), conn_(conn) {}

Database::~Database() {
  sqlite3_close_v2(conn_);
}

Result<std::unique_ptr<Database>> Database::open(const std::filesystem::path& data_dir,
                                                 const OpenOptions& options) {
  const auto db_path = data_dir / kDatabaseFileName;
  std::ostream& log = options.log != nullptr ? *options.log : std::cerr;

  // The backup runs only for a file that already exists and before this process opens it, so a
  // first start makes none.
  if (path_exists(db_path)) {
    backup_database(data_dir, db_path, options.utc_today.value_or(utc_today()), log, options.busy_timeout);
  }

  const std::string& native = db_path.native();
  // SQLite takes file names as UTF-8, so a path that is not valid UTF-8 is refused before opening.
  if (!is_valid_utf8(native)) {
    return std::unexpected(DbError::of(DbErrorKind::path, "Invalid path: " + db_path.string()));
  }
  // A new database file starts private to its user; SQLite gives its journal the same mode.
  create_private_file(db_path);

  sqlite3* conn = nullptr;
  // NOMUTEX leaves serialisation to the Database's own mutex, which its methods take.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(native.c_str(), &conn, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The error is read from the handle before it is closed, since SQLite may return a handle even
    // when the open fails.
    DbError error = detail::connection_error(conn, rc);
    sqlite3_close_v2(conn);
    return std::unexpected(std::move(error));
  }
  sqlite3_extended_result_codes(conn, 1);
  sqlite3_busy_timeout(conn, static_cast<int>(options.busy_timeout.count()));

  std::unique_ptr<Database> db(new Database(data_dir, conn));
  {
    std::lock_guard lock(db->mutex_);
    if (auto applied = detail::exec_batch(conn, SCHEMA_SQL); !applied) {
      // Returning here destroys `db`, and with it the connection.
      return std::unexpected(std::move(applied.error()));
    }
    if (auto migrated = migrate(conn); !migrated) {
      return std::unexpected(std::move(migrated.error()));
    }
  }
  return db;
}

}  // namespace lgv::db
