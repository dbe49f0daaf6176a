// Shows a folder to the user with the desktop's opener (xdg-open, found on PATH).
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace lgv {

// Starts `xdg-open FOLDER` from an argument vector (no shell) with the standard handles
// inherited, and returns without waiting; the child is reaped in the background. Fails with
// the system's message when the program cannot be started.
std::expected<void, std::string> open_folder(const std::filesystem::path& folder);

}  // namespace lgv
