// Folders and files that hold medical records: folders 0700, files 0600.
#pragma once

#include <filesystem>
#include <string>

namespace lgv::db {

// Creates `dir` and every missing parent, each with mode 0700; an existing folder is accepted
// as it is. Returns 0 or the errno of the failure.
int create_private_dirs(const std::filesystem::path& dir);

// Whether the path's metadata can be read (symbolic links followed).
bool path_exists(const std::filesystem::path& p);

// The operating system's text for an errno value: "No such file or directory (os error 2)".
std::string os_error_text(int err);

}  // namespace lgv::db
