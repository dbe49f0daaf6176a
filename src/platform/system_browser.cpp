// Opens a web address in the user's browser: xdg-open from an argument vector (no shell), not waited on.
#include <spawn.h>

#include <cstdio>
#include <string>

#include "platform/app_origin.hpp"
#include "platform/gtk_parts.hpp"

extern char** environ;

namespace lgv::gtk {

bool open_in_system_browser(std::string_view uri) {
  if (!is_web_uri(uri)) return false;
  std::string program = "xdg-open", address{uri};
  char* argv[] = {program.data(), address.data(), nullptr};
  GPid pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    std::fprintf(stderr, "lingvale: cannot start xdg-open: %s\n", g_strerror(rc));
    return false;
  }
  // The main loop reaps the child when it ends.
  g_child_watch_add(
      pid, [](GPid child, gint, gpointer) { g_spawn_close_pid(child); }, nullptr);
  return true;
}

}  // namespace lgv::gtk
