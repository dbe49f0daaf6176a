// A record store opened in a fresh temporary data folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "db/database.hpp"
#include "lib/page_call.hpp"
#include "temp_dir.hpp"

namespace lgv::test {

class DbFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    db::OpenOptions options;
    options.log = &log_;
    auto opened = db::Database::open(tmp_.path(), options);
    ASSERT_TRUE(opened) << opened.error().message;
    db_ = std::move(*opened);
  }

  db::Database& db() { return *db_; }
  const std::filesystem::path& data_dir() const { return tmp_.path(); }

  // One call through the page path, answered as its parsed envelope.
  nlohmann::json call(std::string_view cmd, const std::string& args_json = "{}") {
    return nlohmann::json::parse(page_call(*db_, cmd, nlohmann::json::parse(args_json)));
  }
  // The value of a call that must succeed.
  nlohmann::json ok(std::string_view cmd, const std::string& args_json = "{}") {
    auto answer = call(cmd, args_json);
    EXPECT_EQ(answer["ok"], true) << cmd << " " << args_json << " -> " << answer.dump();
    return answer["value"];
  }
  // The error text of a call that must fail.
  std::string err(std::string_view cmd, const std::string& args_json = "{}") {
    auto answer = call(cmd, args_json);
    EXPECT_EQ(answer["ok"], false) << cmd << " " << args_json << " -> " << answer.dump();
    return answer.value("error", std::string("<no error>"));
  }

 private:
  TempDir tmp_;
  std::ostringstream log_;
  std::unique_ptr<db::Database> db_;
};

}  // namespace lgv::test
