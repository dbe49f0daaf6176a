// Unicode white-space trimming of UTF-8 text.
#pragma once

#include <string_view>

namespace lgv::db {

std::string_view trim_start_ws(std::string_view text);
std::string_view trim_end_ws(std::string_view text);
inline std::string_view trim_ws(std::string_view text) {
  return trim_end_ws(trim_start_ws(text));
}

}  // namespace lgv::db
