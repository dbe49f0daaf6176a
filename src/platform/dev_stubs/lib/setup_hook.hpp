/*
 * Finds the app's data folder and wraps its path in a db::Database. setup_hook uses XDG_DATA_HOME,
 * else HOME plus .local/share, appends the app folder and creates it with its parents; errors come
 * back as text.
 */
#pragma once
// Temporary stand-in until the record store's setup_hook lands.
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
namespace lgv::db {
struct Database {
  std::filesystem::path dir;
  const std::filesystem::path& data_dir() const { return dir; }
};
}  // namespace lgv::db
namespace lgv {
inline std::expected<std::unique_ptr<db::Database>, std::string> setup_hook() {
  const char* x = std::getenv("XDG_DATA_HOME");
  const char* h = std::getenv("HOME");
  if (!x && !h) return std::unexpected("Failed to get app data directory");
  std::filesystem::path d = x ? std::filesystem::path(x) : std::filesystem::path(h) / ".local/share";
  d /= "com.lingvale.desktop";
  std::error_code ec;
  // An existing folder is no error here, so each later start reuses it.
  std::filesystem::create_directories(d, ec);
  if (ec) return std::unexpected("Failed to create app data directory");
  return std::make_unique<db::Database>(db::Database{d});
}
}  // namespace lgv
