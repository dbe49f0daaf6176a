// The start-up backup pass: dated daily and (on UTC Mondays) weekly copies of the database file
// under data_dir/backups, pruned to the newest 7 and 4.
#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <ostream>
#include <string>

namespace lgv::db {

inline constexpr std::size_t kDailyBackupsKept = 7;
inline constexpr std::size_t kWeeklyBackupsKept = 4;

// Never fails: each failure becomes one "[backup] ..." line on `log`. Each copy is the last
// committed database: a journal left by a write cut short is rolled back first, and another
// process's write is waited for up to `lock_wait`.
void backup_database(const std::filesystem::path& data_dir, const std::filesystem::path& db_path,
                     std::chrono::sys_days utc_today, std::ostream& log,
                     std::chrono::milliseconds lock_wait = std::chrono::milliseconds(5000));

// Keeps the last `keep` entries (by name) whose extension is exactly "db"; fails only when the
// folder cannot be listed. Failed removals are logged and counted as removed.
std::expected<void, std::string> prune_backups(const std::filesystem::path& dir, std::size_t keep,
                                               std::ostream& log);

}  // namespace lgv::db
