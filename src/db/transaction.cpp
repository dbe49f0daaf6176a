/*
 * Scopes a deferred SQLite transaction: begin opens it, commit ends it, and destroying the object
 * rolls back anything still open.
 */
#include "db/query.hpp"

namespace lgv::db::detail {

Result<Transaction> Transaction::begin(sqlite3* db) {
  LGV_TRY(exec_batch(db, "BEGIN DEFERRED"));
  return Transaction(db);
}

Transaction::~Transaction() {
  rollback_if_open();
}

void Transaction::rollback_if_open() {
  if (db_ != nullptr && in_transaction(db_)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  // Clearing the handle makes any later rollback_if_open, such as the destructor's, do nothing.
  db_ = nullptr;
}

Result<void> Transaction::commit() {
  auto committed = exec_batch(db_, "COMMIT");
  if (!committed) {
    // A failed COMMIT can leave the transaction open, so it is rolled back here before the error
    // is returned.
    rollback_if_open();
    return committed;
  }
  db_ = nullptr;
  return {};
}

}  // namespace lgv::db::detail
