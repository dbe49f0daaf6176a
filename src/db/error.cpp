/*
 * Turns SQLite result codes into the record store's error value, supplying a short description
 * when SQLite gave no message. The three factories differ only in the kind, where the message
 * comes from and whether a result code is kept; every kind other than sqlite stores 0 as its code.
 */
#include "db/error.hpp"

#include <sqlite3.h>

#include <utility>

namespace lgv::db {
namespace {

// Short descriptions for a result code that came without a message.
const char* code_description(int code) {
  // Five extended constraint codes get their own texts; every other code falls through to the
  // switch below.
  switch (code) {
    case SQLITE_CONSTRAINT_NOTNULL:
      return "A NOT NULL constraint failed";
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return "A foreign key constraint failed";
    case SQLITE_CONSTRAINT_UNIQUE:
      return "A UNIQUE constraint failed";
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return "A PRIMARY KEY constraint failed";
    case SQLITE_CONSTRAINT_CHECK:
      return "A CHECK constraint failed";
    default:
      break;
  }
  // The low byte of an extended code is its primary code, so an extended code not matched above,
  // such as another constraint or I/O variant, gets its primary code's text.
  switch (code & 0xff) {
    case SQLITE_INTERNAL:
      return "Internal logic error in SQLite";
    case SQLITE_PERM:
      return "Access permission denied";
    case SQLITE_ABORT:
      return "Callback routine requested an abort";
    case SQLITE_BUSY:
      return "The database file is locked";
    case SQLITE_LOCKED:
      return "A table in the database is locked";
    case SQLITE_NOMEM:
      return "A malloc() failed";
    case SQLITE_READONLY:
      return "Attempt to write a readonly database";
    case SQLITE_INTERRUPT:
      return "Operation terminated by sqlite3_interrupt()";
    case SQLITE_IOERR:
      return "Some kind of disk I/O error occurred";
    case SQLITE_CORRUPT:
      return "The database disk image is malformed";
    case SQLITE_NOTFOUND:
      return "Unknown opcode in sqlite3_file_control()";
    case SQLITE_FULL:
      return "Insertion failed because database is full";
    case SQLITE_CANTOPEN:
      return "Unable to open the database file";
    case SQLITE_PROTOCOL:
      return "Database lock protocol error";
    case SQLITE_SCHEMA:
      return "The database schema changed";
    case SQLITE_TOOBIG:
      return "String or BLOB exceeds size limit";
    case SQLITE_CONSTRAINT:
      return "Abort due to constraint violation";
    case SQLITE_MISMATCH:
      return "Data type mismatch";
    case SQLITE_MISUSE:
      return "Library used incorrectly";
    case SQLITE_NOLFS:
      return "Uses OS features not supported on host";
    case SQLITE_AUTH:
      return "Authorization denied";
    case SQLITE_RANGE:
      return "2nd parameter to sqlite3_bind out of range";
    case SQLITE_NOTADB:
      return "File opened that is not a database file";
    default:
      return "Unknown error code";
  }
}

}  // namespace

DbError DbError::from_sqlite(int extended_code, std::string message) {
  if (message.empty()) {
    // Example: SQLITE_BUSY with no message gives "Error code 5: The database file is locked"; a
    // non-empty message is kept unchanged and the code is still stored.
    message = "Error code " + std::to_string(extended_code) + ": " + code_description(extended_code);
  }
  return DbError{DbErrorKind::sqlite, std::move(message), extended_code};
}

DbError DbError::no_rows() {
  return DbError{DbErrorKind::no_rows, "Query returned no rows", 0};
}

DbError DbError::of(DbErrorKind kind, std::string message) {
  return DbError{kind, std::move(message), 0};
}

}  // namespace lgv::db
