#include "platform/page_policy.hpp"

#include <algorithm>
#include <cctype>

#include "platform/card_file.hpp"

namespace lgv {

std::string web_origin(std::string_view url) {
  std::string_view rest;
  std::string_view scheme;
  if (url.starts_with("https://"))
    scheme = "https://";
  else if (url.starts_with("http://"))
    scheme = "http://";
  else
    return {};
  rest = url.substr(scheme.size());
  const auto authority = rest.substr(0, rest.find_first_of("/?#"));
  // A host (with an optional port) of the characters an address may hold there, and no user part.
  const bool plain = std::ranges::all_of(authority, [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
  });
  if (authority.empty() || !plain || authority.front() == ':' || authority.ends_with(':')) return {};
  return std::string{scheme} + std::string{authority};
}

std::string page_policy(std::string_view service_base) {
  std::string connect = "'self'";
  if (const auto service = web_origin(service_base); !service.empty()) connect += " " + service;
  const std::string cards = std::string{card_scheme} + ":";
  // The documents' font subsetter is WebAssembly; compiling it is all 'wasm-unsafe-eval' allows (no eval).
  return "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
         "img-src 'self' data: "
         "blob: " +
         cards + "; font-src 'self'; connect-src " + connect +
         "; base-uri 'none'; form-action 'self'; frame-ancestors 'none'; object-src 'none'";
}

}  // namespace lgv
