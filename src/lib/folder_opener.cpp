/*
 * Starts the desktop opener on a folder and turns a nonzero spawn result into the system's error
 * text.
 */
#include "lib/folder_opener.hpp"

#include "base/files.hpp"
#include "base/spawn.hpp"

namespace lgv {

std::expected<void, std::string> open_folder(const std::filesystem::path& folder) {
  if (const int err = spawn_detached("xdg-open", {folder.native()}); err != 0) {
    return std::unexpected(os_error_text(err));
  }
  return {};
}

}  // namespace lgv
