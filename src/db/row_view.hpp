// One result row of a list as it is being read, for callers that take each row straight from the
// statement (the command path writes its JSON from here) instead of building records first.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "db/error.hpp"

namespace lgv::db {

namespace detail {
class Statement;
}

// Borrowed: valid only inside the RowSink call that is given it. The readers are the row mapping's
// own, with its exact failure messages; texts are views into SQLite's copy of the row.
class RowView {
 public:
  explicit RowView(const detail::Statement& stmt) : stmt_(&stmt) {}

  Result<std::string_view> text(int col) const;
  Result<std::optional<std::string_view>> opt_text(int col) const;
  Result<std::int32_t> int32(int col) const;
  Result<std::optional<std::int32_t>> opt_int32(int col) const;

  const detail::Statement& statement() const { return *stmt_; }

 private:
  const detail::Statement* stmt_;
};

// Called once per row in order; a failure stops the list and becomes its answer.
using RowSink = std::function<Result<void>(const RowView&)>;

}  // namespace lgv::db
