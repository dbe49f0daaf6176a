#pragma once
#include <string_view>

namespace lgv {

inline constexpr std::string_view app_scheme = "lgv";
inline constexpr std::string_view app_origin = "lgv://localhost";
inline constexpr std::string_view start_uri = "lgv://localhost/";

// True for addresses on the app's own origin (lgv://localhost/…), the only pages the host answers.
bool is_app_uri(std::string_view uri);

// True for the pages the host answers: the app's own origin, and in development builds the front-end
// dev server's origin (`dev_origin`, e.g. "http://localhost:1420"; empty in release builds).
bool is_page_uri(std::string_view uri, std::string_view dev_origin);

// True for well-formed http(s) addresses, which go to the system browser.
bool is_web_uri(std::string_view uri);

}  // namespace lgv
