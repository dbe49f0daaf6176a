// The start-up hook: resolves and creates the application-data folder, then opens the record
// store in it (backing up an existing database and migrating its schema).
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "db/database.hpp"
#include "lib/app_data_dir.hpp"

namespace lgv {

inline constexpr const char* kNoAppDataDir = "Failed to get app data directory";
inline constexpr const char* kCreateAppDataDirFailed = "Failed to create app data directory";
inline constexpr const char* kInitDatabaseFailed = "Failed to initialize database";

// On failure the text is one of the three messages above followed by ": " and the underlying
// error's description; the caller treats it as fatal. On success the caller owns the one
// Database of the process (the shell registers it as shared state).
std::expected<std::unique_ptr<db::Database>, std::string> setup_hook(const EnvLookup& env = process_env(),
                                                                     const db::OpenOptions& options = {});

}  // namespace lgv
