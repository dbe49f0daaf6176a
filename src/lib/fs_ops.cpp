#include "lib/fs_ops.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "base/files.hpp"
#include "base/utf8.hpp"

namespace lgv::fs_ops {
namespace {

std::unexpected<std::string> os_failure(int code) {
  return std::unexpected(os_error_text(code));
}

}  // namespace

Result<void> make_dirs(const std::filesystem::path& dir) {
  if (int err = create_private_dirs(dir); err != 0) return os_failure(err);
  return {};
}

Result<void> write_file_replacing(const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path folder = target.parent_path();
  std::string temp = (folder / ".lgv-save-XXXXXX").native();
  const int raw = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (raw < 0) return os_failure(errno);
  UniqueFd fd(raw);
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

Result<void> remove_file(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) return os_failure(errno);
  return {};
}

std::string path_text(const std::filesystem::path& path) {
  return utf8_lossy(path.native());
}

}  // namespace lgv::fs_ops
