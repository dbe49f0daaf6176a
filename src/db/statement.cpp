/*
 * Wraps SQLite statements and turns each SQLite failure into a DbError. A Statement owns one
 * prepared handle from prepare until its destructor or a move-assignment finalizes it. Callers
 * bind parameters, then step for rows or run to the end, and read columns with strict
 * storage-class checks. RowView forwards to the same readers, so both paths fail with the same
 * messages.
 */
#include "db/statement.hpp"

#include <limits>
#include <utility>

#include "base/utf8.hpp"
#include "db/row_view.hpp"

namespace lgv::db::detail {

// Prefers the connection's extended code and message. The rc passed in is used when there is no
// connection or the connection reports SQLITE_OK, and without a connection the message is empty.
DbError connection_error(sqlite3* db, int rc) {
  int code = db != nullptr ? sqlite3_extended_errcode(db) : rc;
  if (code == SQLITE_OK) code = rc;
  std::string message = db != nullptr ? sqlite3_errmsg(db) : "";
  return DbError::from_sqlite(code, std::move(message));
}

Result<void> exec_batch(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return std::unexpected(connection_error(db, rc));
  return {};
}

bool in_transaction(sqlite3* db) {
  return sqlite3_get_autocommit(db) == 0;
}

Result<Statement> Statement::prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The explicit byte length lets sql be a view that is not NUL-terminated.
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    // Finalizing a null handle is a no-op in SQLite, so this is harmless when prepare produced
    // nothing.
    sqlite3_finalize(stmt);
    return std::unexpected(connection_error(db, rc));
  }
  return Statement(db, stmt);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The current handle is released before the other one is taken, so it is not leaked.
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Result<void> Statement::check_bind(int rc) const {
  if (rc != SQLITE_OK) return std::unexpected(connection_error(db_, rc));
  return {};
}

Result<void> Statement::bind(int index, std::string_view value) {
  return check_bind(
      sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

Result<void> Statement::bind(int index, const std::string& value) {
  return bind(index, std::string_view(value));
}

Result<void> Statement::bind(int index, const std::optional<std::string>& value) {
  if (!value) return check_bind(sqlite3_bind_null(stmt_, index));
  return bind(index, std::string_view(*value));
}

Result<void> Statement::bind(int index, std::int32_t value) {
  // Bound as a 64-bit integer, which every int32 fits.
  return check_bind(sqlite3_bind_int64(stmt_, index, value));
}

Result<void> Statement::bind(int index, const std::optional<std::int32_t>& value) {
  if (!value) return check_bind(sqlite3_bind_null(stmt_, index));
  return bind(index, *value);
}

Result<bool> Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return std::unexpected(connection_error(db_, rc));
}

Result<void> Statement::run() {
  // Rows produced on the way are skipped; the loop ends at SQLITE_DONE or at the first error.
  while (true) {
    auto row = step();
    if (!row) return std::unexpected(std::move(row.error()));
    if (!*row) return {};
  }
}

void Statement::reset() {
  sqlite3_reset(stmt_);
}

std::int64_t Statement::changes() const {
  // Counts for the connection's last finished change, not this statement's, so read it before
  // another change runs on the connection.
  return sqlite3_changes64(db_);
}

namespace {

const char* storage_class_name(int type) {
  switch (type) {
    case SQLITE_NULL:
      return "Null";
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    default:
      return "Blob";
  }
}

}  // namespace

DbError Statement::wrong_type(int col) const {
  const char* name = sqlite3_column_name(stmt_, col);
  return DbError::of(DbErrorKind::invalid_column_type,
                     std::string("Invalid column type ") +
                         storage_class_name(sqlite3_column_type(stmt_, col)) +
                         " at index: " + std::to_string(col) + ", name: " + (name ? name : ""));
}

Result<std::string_view> Statement::text_view(int col) const {
  // The storage class must be exactly TEXT. An INTEGER or NULL stored in the column fails with
  // invalid_column_type instead of being converted.
  if (sqlite3_column_type(stmt_, col) != SQLITE_TEXT) return std::unexpected(wrong_type(col));
  // column_text is called before column_bytes, so the length is that of the text form; a null
  // pointer is read as an empty view.
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  const std::string_view value(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)));
  if (!is_valid_utf8(value)) {
    return std::unexpected(DbError::of(
        DbErrorKind::conversion, "Conversion error from type Text at index: " + std::to_string(col) + ", " +
                                     *first_utf8_fault(value)));
  }
  return value;
}

bool Statement::is_null(int col) const {
  return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

Result<void> Statement::read(int col, std::string& out) const {
  auto value = text_view(col);
  if (!value) return std::unexpected(std::move(value.error()));
  out.assign(*value);
  return {};
}

Result<void> Statement::read(int col, std::optional<std::string>& out) const {
  if (is_null(col)) {
    out.reset();
    return {};
  }
  // An existing string is kept and overwritten, so its capacity is reused across rows.
  if (!out) out.emplace();
  return read(col, *out);
}

Result<void> Statement::read(int col, std::int32_t& out) const {
  auto value = int32(col);
  if (!value) return std::unexpected(std::move(value.error()));
  out = *value;
  return {};
}

Result<void> Statement::read(int col, std::optional<std::int32_t>& out) const {
  auto value = opt_int32(col);
  if (!value) return std::unexpected(std::move(value.error()));
  out = *value;
  return {};
}

Result<std::optional<std::string>> Statement::opt_text(int col) const {
  std::optional<std::string> value;
  if (auto ok = read(col, value); !ok) return std::unexpected(std::move(ok.error()));
  return value;
}

Result<std::int64_t> Statement::int64(int col) const {
  // Only INTEGER storage passes; a REAL such as 2.0 or a numeric text fails instead of being
  // converted.
  if (sqlite3_column_type(stmt_, col) != SQLITE_INTEGER) return std::unexpected(wrong_type(col));
  return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, col));
}

Result<std::int32_t> Statement::int32(int col) const {
  auto value = int64(col);
  if (!value) return std::unexpected(std::move(value.error()));
  // Example: a stored 3000000000 exceeds 2147483647, so it fails with integer_out_of_range instead
  // of wrapping.
  if (*value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max()) {
    return std::unexpected(
        DbError::of(DbErrorKind::integer_out_of_range,
                    "Integer " + std::to_string(*value) + " out of range at index " + std::to_string(col)));
  }
  return static_cast<std::int32_t>(*value);
}

Result<std::optional<std::int32_t>> Statement::opt_int32(int col) const {
  if (sqlite3_column_type(stmt_, col) == SQLITE_NULL) return std::optional<std::int32_t>{};
  auto value = int32(col);
  if (!value) return std::unexpected(std::move(value.error()));
  return std::optional<std::int32_t>(*value);
}

}  // namespace lgv::db::detail

namespace lgv::db {

Result<std::string_view> RowView::text(int col) const {
  return stmt_->text_view(col);
}

Result<std::optional<std::string_view>> RowView::opt_text(int col) const {
  // A NULL returns no value before the UTF-8 check, so only non-null text is validated.
  if (stmt_->is_null(col)) return std::optional<std::string_view>{};
  auto value = stmt_->text_view(col);
  if (!value) return std::unexpected(std::move(value.error()));
  return std::optional<std::string_view>(*value);
}

Result<std::int32_t> RowView::int32(int col) const {
  return stmt_->int32(col);
}

Result<std::optional<std::int32_t>> RowView::opt_int32(int col) const {
  return stmt_->opt_int32(col);
}

}  // namespace lgv::db
