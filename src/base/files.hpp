// The operating-system helpers every host room shares: owned descriptors, whole reads and writes,
// private folders and files (they hold medical records: folders 0700, files 0600), and the one
// wording of an OS failure.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace lgv {

// The operating system's text for an errno value: "No such file or directory (os error 2)".
std::string os_error_text(int err);

// Owns a file descriptor and closes it on every path out.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; 0 or the errno close() gives (a delayed write failure).
  int close_checked();

 private:
  int fd_;
};

// Writes every byte, retrying after signals. Returns 0 or errno.
int write_all(int fd, std::string_view bytes);

// Reads to the end, retrying after signals; the errno of a failed read.
std::expected<std::string, int> read_all(int fd);

// Creates `dir` and every missing parent, each with mode 0700; an existing folder is accepted
// as it is. Returns 0 or the errno of the failure.
int create_private_dirs(const std::filesystem::path& dir);

// Creates `file` with mode 0600 when it does not exist yet; an existing file is left alone.
void create_private_file(const std::filesystem::path& file);

// Whether the path's metadata can be read (symbolic links followed).
bool path_exists(const std::filesystem::path& p);

}  // namespace lgv
