#include "db/backup.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "db/dates.hpp"
#include "db/private_fs.hpp"

namespace lgv::db {
namespace {

// Copies `from` to `to` through a temporary name in the target folder, so that a copy cut short
// never stands under the final name. Returns 0 or errno.
int copy_file_atomically(const std::filesystem::path& from, const std::filesystem::path& to) {
  UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return errno;
  std::filesystem::path tmp = to;
  tmp += ".partial";
  UniqueFd out(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (out.get() < 0) return errno;
  auto fail = [&](int err) {
    ::unlink(tmp.c_str());
    return err;
  };
  if (::fchmod(out.get(), 0600) != 0) return fail(errno);
  std::vector<char> buf(1 << 20);
  while (true) {
    ssize_t n = ::read(in.get(), buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    if (int err = write_all(out.get(), {buf.data(), static_cast<std::size_t>(n)}); err != 0) {
      return fail(err);
    }
  }
  if (::fsync(out.get()) != 0) return fail(errno);
  if (int err = out.close_checked(); err != 0) return fail(err);
  if (::rename(tmp.c_str(), to.c_str()) != 0) return fail(errno);
  return 0;
}

// A read transaction on the database file, held while it is copied. Beginning it lets SQLite
// roll back the journal that a write cut short (a crash, a kill) left beside the file, so the
// bytes copied are the last committed database and never a torn one; holding it keeps other
// processes from committing until the copy is taken.
class CommittedState {
 public:
  CommittedState() = default;
  explicit CommittedState(sqlite3* conn) : conn_(conn) {}
  CommittedState(CommittedState&& other) noexcept : conn_(std::exchange(other.conn_, nullptr)) {}
  CommittedState& operator=(CommittedState&&) = delete;
  ~CommittedState() {
    if (conn_ == nullptr) return;
    sqlite3_exec(conn_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(conn_);
  }

 private:
  sqlite3* conn_ = nullptr;
};

// The read transaction, or an empty hold when SQLite finds no database to read (a file that is
// not one, a folder): there is no journal to apply then and the file is copied as it lies, the
// file copy reporting its own failure. Any other failure (locked past the wait, a journal that
// cannot be rolled back) is the error that skips the pass.
std::expected<CommittedState, std::string> hold_committed_state(const std::filesystem::path& db_path,
                                                                std::chrono::milliseconds lock_wait) {
  sqlite3* conn = nullptr;
  int rc = sqlite3_open_v2(db_path.c_str(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  CommittedState hold(conn);  // closes the connection on every way out
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(conn, static_cast<int>(lock_wait.count()));
    rc = sqlite3_exec(conn, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) return hold;
  if (rc == SQLITE_CANTOPEN || rc == SQLITE_NOTADB) return CommittedState();
  return std::unexpected(std::string(conn != nullptr ? sqlite3_errmsg(conn) : sqlite3_errstr(rc)));
}

// One dated copy unless that day's copy exists; false after a failure (already logged).
bool copy_once(const std::filesystem::path& db_path, const std::filesystem::path& target, std::ostream& log) {
  if (path_exists(target)) return true;
  if (int err = copy_file_atomically(db_path, target); err != 0) {
    log << "[backup] skipped: " << os_error_text(err) << '\n';
    return false;
  }
  log << "[backup] wrote " << target.string() << '\n';
  return true;
}

bool is_monday(std::chrono::sys_days day) {
  return std::chrono::weekday(day) == std::chrono::Monday;
}

}  // namespace

std::expected<void, std::string> prune_backups(const std::filesystem::path& dir, std::size_t keep,
                                               std::ostream& log) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return std::unexpected(os_error_text(errno));
  std::vector<std::string> paths;
  while (const dirent* entry = ::readdir(d)) {
    const std::filesystem::path name(entry->d_name);
    if (name == "." || name == "..") continue;
    if (name.extension() != ".db") continue;
    paths.push_back((dir / name).string());
  }
  ::closedir(d);
  std::sort(paths.begin(), paths.end());
  if (paths.size() <= keep) return {};
  const std::size_t remove = paths.size() - keep;
  for (std::size_t i = 0; i < remove; ++i) {
    if (::unlink(paths[i].c_str()) != 0) {
      log << "[backup] failed to prune " << paths[i] << ": " << os_error_text(errno) << '\n';
    }
  }
  return {};
}

void backup_database(const std::filesystem::path& data_dir, const std::filesystem::path& db_path,
                     std::chrono::sys_days utc_today, std::ostream& log,
                     std::chrono::milliseconds lock_wait) {
  const auto backups = data_dir / "backups";
  const auto daily = backups / "daily";
  const auto weekly = backups / "weekly";
  for (const auto* dir : {&daily, &weekly}) {
    if (int err = create_private_dirs(*dir); err != 0) {
      log << "[backup] skipped: " << os_error_text(err) << '\n';
      return;
    }
  }
  const std::string name = "lgv_patients_" + format_date(utc_today) + ".db";
  const bool monday = is_monday(utc_today);

  std::optional<CommittedState> hold;
  if (!path_exists(daily / name) || (monday && !path_exists(weekly / name))) {
    auto held = hold_committed_state(db_path, lock_wait);
    if (!held) {
      log << "[backup] skipped: " << held.error() << '\n';
      return;
    }
    hold.emplace(std::move(*held));
  }
  if (!copy_once(db_path, daily / name, log)) return;
  if (monday) {
    if (!copy_once(db_path, weekly / name, log)) return;
    if (auto pruned = prune_backups(weekly, kWeeklyBackupsKept, log); !pruned) {
      log << "[backup] skipped: " << pruned.error() << '\n';
      return;
    }
  }
  if (auto pruned = prune_backups(daily, kDailyBackupsKept, log); !pruned) {
    log << "[backup] skipped: " << pruned.error() << '\n';
  }
}

}  // namespace lgv::db
