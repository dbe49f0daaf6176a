// The one error value of the record store. `message` is the exact text the user interface shows;
// callers pass it on unchanged and add nothing to it.
#pragma once

#include <expected>
#include <string>

namespace lgv::db {

enum class DbErrorKind {
  sqlite,                // SQLite's own message (or "Error code N: ..." when it gave none)
  no_rows,               // "Query returned no rows"
  invalid_column_type,   // "Invalid column type Text at index: 1, name: name"
  integer_out_of_range,  // "Integer 3000000000 out of range at index 8"
  conversion,            // "Conversion error from type Text at index: ..., ..." (bad UTF-8)
  date_parse,            // a plan's started_on: "input contains invalid characters", ...
  plan_limit,            // a plan too long or too dense to generate
  path,                  // a data-folder path SQLite cannot take
};

struct DbError {
  DbErrorKind kind = DbErrorKind::sqlite;
  std::string message;
  int sqlite_code = 0;  // extended result code for kind == sqlite, else 0

  const std::string& what() const { return message; }

  // Built from a result code and SQLite's message; an empty message gives
  // "Error code <code>: <short description>".
  static DbError from_sqlite(int extended_code, std::string message);
  static DbError no_rows();
  static DbError of(DbErrorKind kind, std::string message);
};

template <class T>
using Result = std::expected<T, DbError>;

}  // namespace lgv::db
