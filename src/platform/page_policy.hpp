#pragma once
// The Content-Security-Policy of the app's pages: they load only from the app's own scheme and talk
// only to the configured remote service.
#include <string>
#include <string_view>

namespace lgv {

// The origin ("scheme://host[:port]") of an absolute http(s) address such as the service's API base
// "http://127.0.0.1:8787/api"; empty when `url` is no such address.
std::string web_origin(std::string_view url);

// The policy for pages on lgv://localhost whose remote service lives at `service_base` (the UI's
// VITE_API_BASE). Styles may be inline (the screens set them per element); pictures may also be
// card photos (lgv-card:), picked files (blob:) and data: addresses; nothing may be framed or embedded.
std::string page_policy(std::string_view service_base);

}  // namespace lgv
