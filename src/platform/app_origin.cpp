/*
 * Classifies addresses by plain prefix matching against the app origin, the optional dev-server
 * origin and the http(s) schemes.
 */
#include "platform/app_origin.hpp"

#include <algorithm>
#include <cctype>

namespace lgv {

bool is_app_uri(std::string_view uri) {
  if (!uri.starts_with(app_origin)) return false;
  const auto rest = uri.substr(app_origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool is_page_uri(std::string_view uri, std::string_view dev_origin) {
  if (is_app_uri(uri)) return true;
  if (dev_origin.empty() || !uri.starts_with(dev_origin)) return false;
  const auto rest = uri.substr(dev_origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool is_web_uri(std::string_view uri) {
  std::string_view rest;
  if (uri.starts_with("https://"))
    rest = uri.substr(8);
  else if (uri.starts_with("http://"))
    rest = uri.substr(7);
  else
    return false;
  // A host must follow, and nothing that a program could read as something other than one address.
  if (rest.empty() || rest.front() == '/') return false;
  // Spaces and control characters anywhere in the address reject it.
  return std::ranges::none_of(uri, [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

}  // namespace lgv
