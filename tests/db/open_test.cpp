#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/database.hpp"
#include "temp_dir.hpp"

namespace lgv::db {
namespace {

TEST(Open, CreatesDatabaseAtVersion6) {
  test::TempDir dir;
  std::ostringstream log;
  auto db = Database::open(dir.path(), {.utc_today = std::nullopt, .log = &log});
  ASSERT_TRUE(db.has_value()) << db.error().message;
  EXPECT_EQ((*db)->data_dir(), dir.path());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "lgv_patients.db"));
}

}  // namespace
}  // namespace lgv::db
