// Shared helpers of the record-store tests: a database in a fresh temporary folder, and a raw
// SQLite connection to inspect or tamper with the file behind the store's back.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "temp_dir.hpp"

namespace lgv::test {

// A raw connection for checks; every failure fails the test.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
  }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  sqlite3* get() const { return db_; }

  void exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (err ? err : "?");
    }
    sqlite3_free(err);
  }

  // Every row of a query, each column as text ("NULL" for NULL).
  std::vector<std::vector<std::string>> rows(const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return out;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const auto* text = sqlite3_column_text(stmt, i);
        row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
      }
      out.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return out;
  }

  std::string scalar(const std::string& sql) {
    auto r = rows(sql);
    return r.empty() || r[0].empty() ? "<no row>" : r[0][0];
  }

  std::vector<std::string> columns(const std::string& table) {
    std::vector<std::string> names;
    for (auto& row : rows("PRAGMA table_info(" + table + ")")) names.push_back(row[1]);
    return names;
  }

  int user_version() { return std::stoi(scalar("PRAGMA user_version")); }

 private:
  sqlite3* db_ = nullptr;
};

// A freshly opened record store in its own temporary folder.
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = db::Database::open(dir.path(), {.utc_today = std::nullopt, .log = &log});
    ASSERT_TRUE(opened.has_value()) << opened.error().message;
    database = std::move(*opened);
  }

  db::Database& store() { return *database; }
  std::filesystem::path file() const { return dir.path() / "lgv_patients.db"; }

  std::string add_patient(const std::string& name = "Lin Mei") {
    auto p = database->create_patient({.name = name});
    EXPECT_TRUE(p.has_value()) << p.error().message;
    return p ? p->id : std::string();
  }

  std::string add_visit(const std::string& patient_id, const std::string& date = "2024-03-01") {
    auto v = database->create_visit({.patient_id = patient_id, .date = date});
    EXPECT_TRUE(v.has_value()) << v.error().message;
    return v ? v->id : std::string();
  }

  TempDir dir;
  std::ostringstream log;
  std::unique_ptr<db::Database> database;
};

}  // namespace lgv::test
