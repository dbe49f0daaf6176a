// UTF-8 checks for texts that come from outside JSON: file contents, file and folder names.
#pragma once

#include <string>
#include <string_view>

namespace lgv {

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `bytes` with every ill-formed sequence replaced by U+FFFD (one per maximal invalid part).
std::string utf8_lossy(std::string_view bytes);

}  // namespace lgv
