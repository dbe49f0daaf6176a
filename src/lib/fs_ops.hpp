// Small POSIX file operations for the file store. Every failure is the system's message in the
// form "TEXT (os error N)". Folders are made 0700 and files 0600: they hold medical records.
#pragma once

#include <sys/stat.h>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/identity.hpp"

namespace lgv::fs_ops {

template <class T>
using Result = std::expected<T, std::string>;

// Creates `dir` and every missing parent with mode 0700; an existing folder is fine.
Result<void> make_dirs(const std::filesystem::path& dir);

using lgv::is_save_temporary;
using lgv::kSaveTemporaryPrefix;

// Replaces `target` with `bytes`: writes a temporary file, flushes it and renames it over the
// target, so a failed save leaves the old file whole. The temporary file is locked (flock) while
// it is written, which tells it from one a crashed save left behind. It is made in `temporaries`
// when given (a folder on the target's file system, created when missing), else beside the target.
Result<void> write_file_replacing(const std::filesystem::path& target, std::string_view bytes,
                                  const std::filesystem::path& temporaries = {});

// Removes the temporary files among `names` (as listed in `dir`) that no running save holds:
// the leftovers of saves cut short by a crash or a kill. Failures are ignored; the next pass
// tries again.
void remove_abandoned_temporaries(const std::filesystem::path& dir, const std::vector<std::string>& names);

// The whole content of `path`.
Result<std::string> read_file(const std::filesystem::path& path);

// Status of `path` (following links with `follow`). nullopt when it is absent: only "no such
// file" and "not a directory" count as absent, any other failure is an error.
Result<std::optional<struct ::stat>> stat_if_present(const std::filesystem::path& path, bool follow = true);

// The names in folder `dir` in the order the system lists them, "." and ".." left out.
Result<std::vector<std::string>> list_names(const std::filesystem::path& dir);

Result<void> remove_file(const std::filesystem::path& path);

// The path as UTF-8 text (ill-formed parts become U+FFFD).
std::string path_text(const std::filesystem::path& path);

}  // namespace lgv::fs_ops
