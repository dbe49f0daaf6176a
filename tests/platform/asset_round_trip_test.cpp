// Every file of a packed folder comes back byte-identical under its own path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "fixture_tables.hpp"
#include "platform/assets.hpp"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so every byte, line endings included, takes part in the comparison.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Checks both directions. Every regular file under dist must resolve to itself with identical
// bytes, and the table must hold no path that is missing on disk.
void expect_round_trip(lgv::AssetTable table, const fs::path& dist) {
  std::set<std::string> on_disk;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    // Keys are "/" followed by the path relative to dist with forward slashes, whatever separator
    // the platform uses.
    const std::string key = "/" + fs::relative(entry.path(), dist).generic_string();
    on_disk.insert(key);
    const auto asset = lgv::resolve_asset(table, key);
    ASSERT_TRUE(asset.has_value()) << key << ": " << asset.error();
    EXPECT_EQ(asset->key, key);
    EXPECT_TRUE(asset->bytes == read_file(entry.path())) << key << " differs from the file";
  }
  std::set<std::string> in_table;
  for (const auto& r : table) in_table.insert(std::string{r.path});
  EXPECT_EQ(in_table, on_disk);
}

TEST(AssetRoundTrip, FixtureFolder) {
  expect_round_trip(lgv_test::fixture_assets(), LGV_FIXTURE_DIST);
}

// Skipped when the UI folder was not built. If the folder exists, the embedded table must not be
// empty.
TEST(AssetRoundTrip, EmbeddedUi) {
  if (!fs::is_directory(LGV_UI_DIST)) GTEST_SKIP() << "ui/dist is not built";
  ASSERT_FALSE(lgv::embedded_assets().empty()) << "ui/dist exists but the build embedded nothing";
  expect_round_trip(lgv::embedded_assets(), LGV_UI_DIST);
  // resolve_asset called with the path alone must answer "/" with the entry document.
  const auto entry = lgv::resolve_asset("/");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->key, "/index.html");
}

}  // namespace
