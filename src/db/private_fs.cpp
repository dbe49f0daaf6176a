#include "db/private_fs.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace lgv::db {

int create_private_dirs(const std::filesystem::path& dir) {
  if (dir.empty()) return ENOENT;
  std::filesystem::path prefix;
  for (const auto& part : dir) {
    prefix /= part;
    if (::mkdir(prefix.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return errno;
  }
  // The last component exists: it must be a folder.
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : EEXIST;
}

bool path_exists(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}

std::string os_error_text(int err) {
  return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")";
}

}  // namespace lgv::db
