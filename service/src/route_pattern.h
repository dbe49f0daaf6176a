#pragma once
// Route paths matched segment by segment, in one pass and without recursion, so a path's length
// costs time in proportion and no stack. A pattern is a path whose segments are literal or `{}`
// (any one non-empty segment, captured); a pattern ending in "/?" also matches without the slash.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lgv::service {

class RoutePattern {
 public:
  explicit RoutePattern(std::string_view pattern);
  // The captured segments, in order, when `path` matches.
  std::optional<std::vector<std::string>> match(std::string_view path) const;

 private:
  std::vector<std::string> segments_;  // "{}" captures
  bool trailing_slash_ = false;        // the pattern ends in "/"
  bool slash_optional_ = false;        // ... or "/?"
};

}  // namespace lgv::service
