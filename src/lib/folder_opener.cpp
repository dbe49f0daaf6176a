#include "lib/folder_opener.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

#include "db/private_fs.hpp"

extern char** environ;

namespace lgv {

std::expected<void, std::string> open_folder(const std::filesystem::path& folder) {
  std::string program = "xdg-open";
  std::string arg = folder.native();
  char* argv[] = {program.data(), arg.data(), nullptr};
  // The opener starts with a clean signal state, whatever this process blocks or ignores.
  posix_spawnattr_t attr;
  ::posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  ::sigemptyset(&none);
  ::sigemptyset(&defaults);
  ::sigaddset(&defaults, SIGPIPE);
  ::sigaddset(&defaults, SIGCHLD);
  ::posix_spawnattr_setsigmask(&attr, &none);
  ::posix_spawnattr_setsigdefault(&attr, &defaults);
  ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
  ::posix_spawnattr_destroy(&attr);
  if (rc != 0) return std::unexpected(db::os_error_text(rc));
  // Reap the opener whenever it ends so it never lingers as a zombie; nobody looks at its status.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace lgv
