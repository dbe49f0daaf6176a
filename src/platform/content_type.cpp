/*
 * Picks a MIME type for an embedded UI file. A fixed table of text and icon types, matched by
 * lower-cased extension, is tried first. Only files with none of those extensions are judged by
 * signature bytes at their start.
 */
#include "platform/content_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace lgv {
namespace {

std::string lower_extension(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  // A name whose only dot is its first character, like ".env", counts as having no extension.
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string ext{name.substr(dot + 1)};
  std::ranges::transform(ext, ext.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool starts_with_at(std::string_view bytes, std::size_t at, std::string_view magic) {
  return bytes.size() >= at + magic.size() && bytes.substr(at, magic.size()) == magic;
}

std::string_view sniff(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (starts_with_at(bytes, 0, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
  // WebP needs both the RIFF tag at offset 0 and the WEBP tag at offset 8, since RIFF alone also
  // starts other formats.
  if (starts_with_at(bytes, 0, "RIFF"sv) && starts_with_at(bytes, 8, "WEBP"sv)) return "image/webp";
  if (starts_with_at(bytes, 0, "\xff\xd8\xff"sv)) return "image/jpeg";
  if (starts_with_at(bytes, 0, "GIF87a"sv) || starts_with_at(bytes, 0, "GIF89a"sv)) return "image/gif";
  if (starts_with_at(bytes, 0, "wOF2"sv)) return "font/woff2";
  if (starts_with_at(bytes, 0, "wOFF"sv)) return "font/woff";
  if (starts_with_at(bytes, 0, "%PDF-"sv)) return "application/pdf";
  return "application/octet-stream";
}

}  // namespace

std::string_view content_type_for(std::string_view path, std::string_view bytes) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> by_extension{{
      {"html", "text/html"},
      {"js", "text/javascript"},
      {"css", "text/css"},
      {"svg", "image/svg+xml"},
      {"json", "application/json"},
      {"ico", "image/vnd.microsoft.icon"},
  }};
  const auto ext = lower_extension(path);
  for (const auto& [e, type] : by_extension)
    if (ext == e) return type;
  // For example, "/assets/x.woff2" has no table entry, so its bytes decide, giving font/woff2;
  // anything unrecognised is application/octet-stream.
  return sniff(bytes);
}

}  // namespace lgv
