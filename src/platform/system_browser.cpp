// Opens a web address in the user's browser: xdg-open from an argument vector (no shell), not waited on.
#include <string>

#include "base/files.hpp"
#include "base/report.hpp"
#include "base/spawn.hpp"
#include "platform/app_origin.hpp"
#include "platform/gtk_parts.hpp"

namespace lgv::gtk {

bool open_in_system_browser(std::string_view uri) {
  if (!is_web_uri(uri)) return false;
  if (const int err = spawn_detached("xdg-open", {std::string{uri}}); err != 0) {
    report_line("cannot start xdg-open: " + os_error_text(err));
    return false;
  }
  return true;
}

}  // namespace lgv::gtk
