// Helpers shared by the operations: binding many values, running and reading statements,
// transactions. Private to the record store.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/large_block.hpp"
#include "base/try.hpp"
#include "db/record_sql.hpp"
#include "db/row_view.hpp"
#include "db/statement.hpp"

namespace lgv::db::detail {

// Binds values to ?1, ?2, ... in order.
template <class... Values>
Result<void> bind_all(Statement& stmt, const Values&... values) {
  int index = 0;
  Result<void> result;
  ((result ? (result = stmt.bind(++index, values), void()) : void()), ...);
  return result;
}

// Prepares, binds and runs a statement; answers whether it changed any row.
template <class... Values>
Result<bool> run_changes(sqlite3* db, std::string_view sql, const Values&... values) {
  LGV_ASSIGN_OR_RETURN(auto stmt, Statement::prepare(db, sql));
  LGV_TRY(bind_all(stmt, values...));
  LGV_TRY(stmt.run());
  return stmt.changes() != 0;
}

// The first row mapped, or nullopt when there is none.
template <class Map>
auto first_row(Statement& stmt, Map map)
    -> Result<std::optional<typename std::invoke_result_t<Map, const Statement&>::value_type>> {
  using T = typename std::invoke_result_t<Map, const Statement&>::value_type;
  auto row = stmt.step();
  if (!row) return std::unexpected(std::move(row.error()));
  if (!*row) return std::optional<T>{};
  auto mapped = map(stmt);
  if (!mapped) return std::unexpected(std::move(mapped.error()));
  return std::optional<T>(std::move(*mapped));
}

// The one integer a query such as "SELECT COUNT(*) ..." answers.
template <class... Values>
Result<std::int64_t> query_int64(sqlite3* db, std::string_view sql, const Values&... values) {
  LGV_ASSIGN_OR_RETURN(auto stmt, Statement::prepare(db, sql));
  LGV_TRY(bind_all(stmt, values...));
  LGV_ASSIGN_OR_RETURN(const bool row, stmt.step());
  if (!row) return std::unexpected(DbError::no_rows());
  return stmt.int64(0);
}

// Every row of a query handed to `each` in order as it is stepped: the one reading loop of the
// lists, whether the caller writes each row out at once (a RowSink) or reads it into a record. The
// first failure (a step's or the sink's) ends the list.
template <class Each, class... Values>
Result<void> query_rows(Each&& each, sqlite3* db, std::string_view sql, const Values&... values) {
  LGV_ASSIGN_OR_RETURN(auto stmt, Statement::prepare(db, sql));
  LGV_TRY(bind_all(stmt, values...));
  while (true) {
    LGV_ASSIGN_OR_RETURN(const bool row, stmt.step());
    if (!row) return {};
    LGV_TRY(each(RowView(stmt)));
  }
}

// Every row of a query as records of type R, each read in place into the vector's next record; the
// first row that fails to map fails the whole list. The vector starts with room for `expected` rows
// (a count the caller made) or else for as many rows as this kind of list had the last time, so a
// long list is not moved from one block to a bigger one as it grows; past that it grows as
// std::vector would. A block that large is asked for in huge pages (see advise_huge_pages).
template <class R, class... Values>
Result<std::vector<R>> query_all_expecting(std::optional<std::size_t> expected, sqlite3* db,
                                           std::string_view sql, const Values&... values) {
  static std::atomic<std::size_t> last_count{0};
  std::vector<R> rows;
  const auto make_room = [&rows](std::size_t count) {
    rows.reserve(count);
    advise_huge_pages(rows.data(), rows.capacity() * sizeof(R));
  };
  make_room(expected.value_or(last_count.load(std::memory_order_relaxed)));
  LGV_TRY(query_rows(
      [&](const RowView& row) -> Result<void> {
        if (rows.size() == rows.capacity()) make_room(std::max<std::size_t>(16, 2 * rows.capacity()));
        return read_row_into(row.statement(), rows.emplace_back());
      },
      db, sql, values...));
  last_count.store(rows.size(), std::memory_order_relaxed);
  return rows;
}

template <class R, class... Values>
Result<std::vector<R>> query_all(sqlite3* db, std::string_view sql, const Values&... values) {
  return query_all_expecting<R>(std::nullopt, db, sql, values...);
}

// The first row of a query as a record of type R, or nullopt when there is none.
template <class R, class... Values>
Result<std::optional<R>> query_one(sqlite3* db, std::string_view sql, const Values&... values) {
  LGV_ASSIGN_OR_RETURN(auto stmt, Statement::prepare(db, sql));
  LGV_TRY(bind_all(stmt, values...));
  return first_row(stmt, read_row<R>);
}

// An explicit "BEGIN DEFERRED" transaction, rolled back unless committed.
class Transaction {
 public:
  static Result<Transaction> begin(sqlite3* db);
  Transaction(Transaction&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  ~Transaction();

  // A failed COMMIT always fails with COMMIT's own error; when SQLite left the transaction
  // open, it is rolled back first (a failing ROLLBACK is ignored).
  Result<void> commit();

 private:
  explicit Transaction(sqlite3* db) : db_(db) {}
  void rollback_if_open();
  sqlite3* db_;
};

}  // namespace lgv::db::detail
