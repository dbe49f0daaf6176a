// Thin RAII layer over the SQLite C API, private to the record store.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.hpp"
#include "db/error.hpp"

namespace lgv::db::detail {

// The connection's current error, as the user interface sees it.
DbError connection_error(sqlite3* db, int rc);

// Runs a batch of statements one after another; the first failing one ends it.
Result<void> exec_batch(sqlite3* db, const char* sql);

// True while an explicit transaction is open on the connection.
bool in_transaction(sqlite3* db);

class Statement {
 public:
  static Result<Statement> prepare(sqlite3* db, std::string_view sql);

  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Result<void> bind(int index, const std::string& value);
  Result<void> bind(int index, std::string_view value);
  Result<void> bind(int index, const std::optional<std::string>& value);
  Result<void> bind(int index, std::int32_t value);
  Result<void> bind(int index, const std::optional<std::int32_t>& value);

  // true when a row is ready, false when the statement is done.
  Result<bool> step();
  // Steps to the end, for statements that return no rows.
  Result<void> run();
  // Ready for new bindings (previous bindings stay until rebound).
  void reset();

  // Rows changed by the last completed INSERT/UPDATE/DELETE on the connection.
  std::int64_t changes() const;

  // Column readers of the row mapping; each fails with the binding's exact message.
  // A text column in place: valid until the next step, reset or column read of `col`.
  Result<std::string_view> text_view(int col) const;
  Result<std::optional<std::string>> opt_text(int col) const;
  Result<std::int32_t> int32(int col) const;
  Result<std::optional<std::int32_t>> opt_int32(int col) const;
  Result<std::int64_t> int64(int col) const;

  // The same readers writing into a record's field, reusing the storage it already holds.
  Result<void> read(int col, std::string& out) const;
  Result<void> read(int col, std::optional<std::string>& out) const;
  Result<void> read(int col, std::int32_t& out) const;
  Result<void> read(int col, std::optional<std::int32_t>& out) const;
  // Whether the column is SQL NULL.
  bool is_null(int col) const;

 private:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  Result<void> check_bind(int rc) const;
  DbError wrong_type(int col) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

// The record store's name for the shared rule (its tests call it by this name).
inline std::optional<std::string> utf8_error(std::string_view bytes) {
  return first_utf8_fault(bytes);
}

}  // namespace lgv::db::detail
