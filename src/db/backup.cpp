#include "db/backup.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
                     std::chrono::sys_days utc_today, std::ostream& log) {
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

  if (!copy_once(db_path, daily / name, log)) return;
  if (is_monday(utc_today)) {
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
