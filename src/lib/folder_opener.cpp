#include "lib/folder_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

#include "lib/os_error.hpp"

extern char** environ;

namespace lgv {

std::expected<void, std::string> open_folder(const std::filesystem::path& folder) {
  std::string program = "xdg-open";
  std::string arg = folder.native();
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) return std::unexpected(os_error_message(rc));
  // Reap the opener whenever it ends so it never lingers as a zombie; nobody looks at its status.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace lgv
