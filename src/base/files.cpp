/*
 * Thin POSIX wrappers that return errno values instead of throwing; read and write loops retry
 * after EINTR, and creation uses owner-only modes.
 */
#include "base/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lgv {

std::string os_error_text(int err) {
  char buf[256];
  // GNU strerror_r may answer a static text instead of filling `buf`; either way it is
  // safe from any thread, unlike strerror.
  std::string text = ::strerror_r(err, buf, sizeof buf);
  // Trailing whitespace is trimmed so the code follows directly, e.g. "No such file or directory
  // (os error 2)".
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t')) {
    text.pop_back();
  }
  return text + " (os error " + std::to_string(err) + ")";
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

int UniqueFd::close_checked() {
  const int rc = ::close(fd_);
  // The descriptor is dropped even when close fails, so the destructor never closes it a second
  // time.
  fd_ = -1;
  return rc == 0 ? 0 : errno;
}

int write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // write may take fewer bytes than asked; the loop advances by what it wrote.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

std::expected<std::string, int> read_all(int fd) {
  std::string out;
  struct ::stat st {};
  // Only a regular file reports a usable size; pipes and other descriptors grow the string as they
  // read.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    out.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(errno);
    }
    // End of file; an empty file gives an empty string.
    if (n == 0) return out;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

int create_private_dirs(const std::filesystem::path& dir) {
  if (dir.empty()) return ENOENT;
  std::filesystem::path prefix;
  // For "/a/b" the parts are "/", "a", "b"; existing ones fail with EEXIST and are passed over,
  // keeping their own modes.
  for (const auto& part : dir) {
    prefix /= part;
    if (::mkdir(prefix.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return errno;
  }
  // The last component exists: it must be a folder.
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return errno;
  // A path that exists but is not a folder reports EEXIST.
  return S_ISDIR(st.st_mode) ? 0 : EEXIST;
}

void create_private_file(const std::filesystem::path& file) {
  // O_EXCL makes the open fail on an existing file, leaving it untouched; failures are not
  // reported.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

bool path_exists(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}

}  // namespace lgv
