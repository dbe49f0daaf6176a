#pragma once
#include <string_view>

namespace lgv {

// Name of the script-message channel the page bridge talks over.
inline constexpr const char* bridge_channel = "lgv";

// The page bridge `window.__LGV__`, injected at document start before any page script.
extern const std::string_view bridge_script;

}  // namespace lgv
