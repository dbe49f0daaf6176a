#include "lib/fs_ops.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

#include "base/files.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"

namespace lgv::fs_ops {
namespace {

std::unexpected<std::string> os_failure(int code) {
  return std::unexpected(os_error_text(code));
}

// A new temporary file in `folder`, locked for the length of the save; fills `temp` with its path.
// A sweep that took the file away between its creation and the lock leaves it with no name (no
// links): then another is made. With `make_folder` a missing folder is made (mode 0700), again
// when another save took it away, empty, in the meantime.
Result<int> create_locked_temporary(const std::filesystem::path& folder, bool make_folder,
                                    std::string& temp) {
  for (int attempts = 0;;) {
    temp = (folder / (std::string(kSaveTemporaryPrefix) + "XXXXXX")).native();
    const int raw = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (raw < 0 && errno == ENOENT && make_folder && ++attempts <= 16) {
      if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return os_failure(errno);
      continue;
    }
    if (raw < 0) return os_failure(errno);
    struct ::stat st {};
    if (::flock(raw, LOCK_EX) != 0 || ::fstat(raw, &st) != 0) {
      const int err = errno;
      ::close(raw);
      ::unlink(temp.c_str());
      return os_failure(err);
    }
    if (st.st_nlink > 0) return raw;
    ::close(raw);
  }
}

}  // namespace

Result<void> make_dirs(const std::filesystem::path& dir) {
  if (int err = create_private_dirs(dir); err != 0) return os_failure(err);
  return {};
}

Result<void> write_file_replacing(const std::filesystem::path& target, std::string_view bytes,
                                  const std::filesystem::path& temporaries) {
  const std::filesystem::path folder = target.parent_path();
  const bool own_folder = !temporaries.empty();
  std::string temp;
  LGV_ASSIGN_OR_RETURN(const int raw,
                       create_locked_temporary(own_folder ? temporaries : folder, own_folder, temp));
  UniqueFd fd(raw);
  // The lock lasts while any descriptor of the file is open: this one keeps it past the close
  // below (which reports a delayed write failure) until the temporary has its final name.
  const UniqueFd lock_holder(::dup(fd.get()));
  const auto fail = [&](int err) {
    ::unlink(temp.c_str());
    return os_failure(err);
  };
  if (int err = write_all(fd.get(), bytes); err != 0) return fail(err);
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (int err = fd.close_checked(); err != 0) return fail(err);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
  // Make the rename itself durable; the save has already succeeded if this cannot be done.
  if (const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

Result<std::string> read_file(const std::filesystem::path& path) {
  const int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (raw < 0) return os_failure(errno);
  UniqueFd fd(raw);
  auto bytes = read_all(fd.get());
  if (!bytes) return os_failure(bytes.error());
  return std::move(*bytes);
}

Result<std::optional<struct ::stat>> stat_if_present(const std::filesystem::path& path, bool follow) {
  struct ::stat st {};
  const int rc = follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (rc == 0) return st;
  const int err = errno;
  if (err == ENOENT || err == ENOTDIR) return std::optional<struct ::stat>();
  return os_failure(err);
}

Result<std::vector<std::string>> list_names(const std::filesystem::path& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return os_failure(errno);
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (e == nullptr) break;  // the end, or an entry the system failed to deliver
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  }
  ::closedir(d);
  return names;
}

void remove_abandoned_temporaries(const std::filesystem::path& dir, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    if (!is_save_temporary(name)) continue;
    const auto path = dir / name;
    const int raw = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (raw < 0) continue;
    const UniqueFd fd(raw);
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save is writing it
    // Only while the name still stands for the file locked here.
    struct ::stat held {
    }, named{};
    if (::fstat(fd.get(), &held) == 0 && ::lstat(path.c_str(), &named) == 0 && S_ISREG(held.st_mode) &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      ::unlink(path.c_str());
    }
  }
}

Result<void> remove_file(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) return os_failure(errno);
  return {};
}

std::string path_text(const std::filesystem::path& path) {
  return utf8_lossy(path.native());
}

}  // namespace lgv::fs_ops
