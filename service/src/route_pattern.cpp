/*
 * Splits a route pattern into its segments once, then matches request paths against them and
 * returns the text of each segment that falls under a {} placeholder. The constructor decides how
 * a trailing slash is treated, and match settles that before it splits and compares.
 */
#include "route_pattern.h"

namespace lgv::service {

namespace {

constexpr std::string_view kCapture = "{}";

// The segments between slashes of a path that starts with "/" (the leading one dropped).
std::vector<std::string_view> split(std::string_view path) {
  std::vector<std::string_view> out;
  // The first character is dropped without being looked at, and match checks for the slash first.
  // "/" splits to one empty segment, and "/a/b" splits to "a" and "b".
  path.remove_prefix(1);
  for (auto slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/')) {
    out.push_back(path.substr(0, slash));
    path.remove_prefix(slash + 1);
  }
  out.push_back(path);
  return out;
}

}  // namespace

RoutePattern::RoutePattern(std::string_view pattern) {
  // In "/items/?" only the "?" is removed, which leaves "/items/" for the next check to mark as a
  // trailing slash.
  if (pattern.ends_with("/?")) {
    slash_optional_ = true;
    pattern.remove_suffix(1);
  }
  // The size > 1 test keeps the root pattern "/" as its single empty segment.
  if (pattern.size() > 1 && pattern.ends_with('/')) {
    trailing_slash_ = true;
    pattern.remove_suffix(1);
  }
  for (auto s : split(pattern)) segments_.emplace_back(s);
}

std::optional<std::vector<std::string>> RoutePattern::match(std::string_view path) const {
  if (!path.starts_with('/')) return std::nullopt;
  // A path with a trailing slash matches only a pattern that had one. A path without one fails a
  // pattern ending in "/" unless the pattern ended in "/?".
  if (path.size() > 1 && path.ends_with('/')) {
    if (!trailing_slash_) return std::nullopt;
    path.remove_suffix(1);
  } else if (trailing_slash_ && !slash_optional_) {
    return std::nullopt;
  }
  auto parts = split(path);
  if (parts.size() != segments_.size()) return std::nullopt;
  std::vector<std::string> captures;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (segments_[i] == kCapture) {
      if (parts[i].empty()) return std::nullopt;
      captures.emplace_back(parts[i]);
    } else if (segments_[i] != parts[i]) {
      return std::nullopt;
    }
  }
  return captures;
}

}  // namespace lgv::service
