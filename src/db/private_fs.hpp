// Folders and files that hold medical records: folders 0700, files 0600.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lgv::db {

// Creates `dir` and every missing parent, each with mode 0700; an existing folder is accepted
// as it is. Returns 0 or the errno of the failure.
int create_private_dirs(const std::filesystem::path& dir);

// Whether the path's metadata can be read (symbolic links followed).
bool path_exists(const std::filesystem::path& p);

// The operating system's text for an errno value: "No such file or directory (os error 2)".
// The one place that words an OS failure; the file store answers with it too.
std::string os_error_text(int err);

// Owns a file descriptor and closes it on every path out.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }
  // Closes now; 0 or the errno close() gives (a delayed write failure).
  int close_checked();

 private:
  int fd_;
};

// Writes every byte, retrying after signals. Returns 0 or errno.
int write_all(int fd, std::string_view bytes);

}  // namespace lgv::db
