/*
 * Maps an lgv-card request path to a file and reads it. The path is decoded into an absolute file
 * path and checked against the canonical cards folder. The file is then opened and re-checked as a
 * regular file before its bytes and a picture type by extension are returned.
 */
#include "platform/card_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "base/files.hpp"
#include "base/identity.hpp"
#include "platform/assets.hpp"

namespace lgv {
namespace {

std::unexpected<std::string> not_found(std::string_view request_path) {
  return std::unexpected(card_not_found(request_path));
}

std::string lower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::string card_not_found(std::string_view request_path) {
  return "card not found: " + std::string{request_path};
}

std::expected<std::filesystem::path, std::string> resolve_card_file(const std::filesystem::path& cards_dir,
                                                                    std::string_view request_path) {
  std::string_view encoded = request_path;
  // The page sends "/" plus the percent-encoded absolute path, so "/%2Fdata%2Fcards%2Fa.png"
  // decodes to "/data/cards/a.png" once the leading slash is dropped.
  if (encoded.starts_with('/')) encoded.remove_prefix(1);
  const std::string decoded = percent_decode_lossy(encoded);
  // A NUL byte would cut the path short when it is passed to the operating system, so it is
  // refused here.
  if (decoded.empty() || decoded.find('\0') != std::string::npos) return not_found(request_path);
  const std::filesystem::path asked{decoded};
  if (!asked.is_absolute()) return not_found(request_path);
  // Any ".." component is refused before canonicalisation, so the decoded path cannot climb out of
  // a folder.
  for (const auto& part : asked)
    if (part == "..") return not_found(request_path);
  const auto name = asked.filename();
  if (name.empty() || name == ".") return not_found(request_path);

  std::error_code ec;
  const auto folder = std::filesystem::canonical(cards_dir, ec);
  if (ec) return not_found(request_path);
  const auto file = std::filesystem::canonical(asked, ec);
  // Both sides are canonical, so a link is judged by where it really points, and only direct
  // children of the cards folder pass.
  if (ec || file.parent_path() != folder) return not_found(request_path);
  // A save's temporary file: half written, or left by a save that was cut short.
  if (is_save_temporary(file.filename().native())) return not_found(request_path);
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec)) || ec)
    return not_found(request_path);
  return file;
}

std::string_view card_content_type(const std::filesystem::path& file) {
  const auto ext = lower(file.extension().string());
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".gif") return "image/gif";
  if (ext == ".webp") return "image/webp";
  if (ext == ".bmp") return "image/bmp";
  if (ext == ".heic") return "image/heic";
  return "application/octet-stream";
}

std::expected<CardFile, std::string> read_card_file(const std::filesystem::path& cards_dir,
                                                    std::string_view request_path) {
  auto file = resolve_card_file(cards_dir, request_path);
  if (!file) return std::unexpected(file.error());
  // O_NONBLOCK keeps the open from waiting if a FIFO now sits at the path; the fstat check below
  // then turns it away.
  const UniqueFd fd(::open(file->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return not_found(request_path);
  struct ::stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return not_found(request_path);
  auto bytes = read_all(fd.get());
  if (!bytes) return std::unexpected("card could not be read: " + std::string{request_path});
  return CardFile{std::move(*bytes), card_content_type(*file)};
}

}  // namespace lgv
