// SQL lists and binds made from the records' field tables. Private to the record store: only fixed
// column names from the tables are joined into statements; every value is bound.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "db/records.hpp"
#include "db/statement.hpp"

namespace lgv::db::detail {

using Names = std::initializer_list<std::string_view>;
// A column written as a fixed SQL literal instead of a parameter: {"status", "'active'"}.
using Literals = std::initializer_list<std::pair<std::string_view, std::string_view>>;

inline bool listed(Names names, std::string_view name) {
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

inline void append_parameter(std::string& out, int index) {
  out += '?';
  out += std::to_string(index);
}

// "?first, ?first+1, ..." (`count` of them).
inline std::string parameter_list(int first, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i != 0) out += ", ";
    append_parameter(out, first + i);
  }
  return out;
}

// The SELECT expressions of R's fields, "a, b, c", less those in `except`.
template <class R>
std::string column_list(Names except = {}) {
  std::string out;
  for_each_field<R>([&](const auto& f) {
    if (listed(except, f.name)) return;
    if (!out.empty()) out += ", ";
    out += f.sql();
  });
  return out;
}

// "INSERT INTO table (a, b, c) VALUES (?1, LITERAL, ?2)": R's columns less `except`, numbered in
// order, the `literals` written in place.
template <class R>
std::string insert_sql(std::string_view table, Literals literals = {}, Names except = {}) {
  std::string values;
  int index = 0;
  for_each_field<R>([&](const auto& f) {
    if (listed(except, f.name)) return;
    if (!values.empty()) values += ", ";
    for (const auto& [name, literal] : literals) {
      if (name == f.name) {
        values += literal;
        return;
      }
    }
    append_parameter(values, ++index);
  });
  std::string out = "INSERT INTO ";
  out += table;
  out += " (";
  out += column_list<R>(except);
  out += ") VALUES (";
  out += values;
  out += ')';
  return out;
}

// "a = ?first, b = ?first+1, ..." over R's fields less `except`.
template <class R>
std::string assignment_list(int first, Names except = {}) {
  std::string out;
  int index = first;
  for_each_field<R>([&](const auto& f) {
    if (listed(except, f.name)) return;
    if (!out.empty()) out += ", ";
    out += f.name;
    out += " = ";
    append_parameter(out, index++);
  });
  return out;
}

// "a = COALESCE(?first, a), ...": a present value replaces the column, an absent one keeps it.
template <class R>
std::string keep_absent_list(int first) {
  std::string out;
  int index = first;
  for_each_field<R>([&](const auto& f) {
    if (!out.empty()) out += ", ";
    out += f.name;
    out += " = COALESCE(";
    append_parameter(out, index++);
    out += ", ";
    out += f.name;
    out += ')';
  });
  return out;
}

// Binds R's fields less `except` to ?first, ?first+1, ...; answers the next free index.
template <class R>
Result<int> bind_fields(Statement& stmt, const R& record, int first = 1, Names except = {}) {
  int index = first;
  Result<void> bound;
  all_fields<R>([&](const auto& f, std::size_t) {
    if (listed(except, f.name)) return true;
    bound = stmt.bind(index++, record.*f.member);
    return bound.has_value();
  });
  if (!bound) return std::unexpected(std::move(bound.error()));
  return index;
}

// One result row into one record: column I into field I, read in place; the first column that
// fails ends the reading with its message.
template <class R>
Result<void> read_row_into(const Statement& row, R& record) {
  Result<void> read;
  all_fields<R>([&](const auto& f, std::size_t i) {
    read = row.read(static_cast<int>(i), record.*f.member);
    return read.has_value();
  });
  return read;
}

template <class R>
Result<R> read_row(const Statement& row) {
  R record{};
  if (auto ok = read_row_into(row, record); !ok) return std::unexpected(std::move(ok.error()));
  return record;
}

}  // namespace lgv::db::detail
