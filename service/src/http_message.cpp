/*
 * Parses and queries the request and reply that routes see. set_target turns a raw request target
 * into a percent-decoded path and ordered query pairs through url_decode. take_partial_fields
 * recovers header lines from a head that was cut short. Header lookups fold case and query lookups
 * do not; both return the first matching pair, and an absent key gives an empty string, so a
 * missing value and an empty one look alike.
 */
#include "http_message.h"

#include "text.h"

namespace lgv::service {

namespace {

// Gives 0 to 15 for a hex digit of either case and -1 for anything else, which url_decode treats
// as a malformed escape.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string first_of(const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view key,
                     bool fold_case) {
  std::string wanted = fold_case ? text::lower(key) : std::string(key);
  for (const auto& [k, v] : pairs)
    if ((fold_case ? text::lower(k) : k) == wanted) return v;
  return {};
}

}  // namespace

std::string url_decode(std::string_view s, bool plus_is_space) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // A '%' needs two characters after it: "%41" is decoded, while a trailing "%4" or a non-hex
    // "%zz" is copied unchanged.
    if (c == '%' && i + 2 < s.size()) {
      int hi = hex_value(s[i + 1]), lo = hex_value(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // For example "%2F" gives 2 * 16 + 15 = 47.
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    // Only query keys and values pass true here, so a '+' in the path stays a '+'.
    out.push_back(plus_is_space && c == '+' ? ' ' : c);
  }
  return out;
}

std::string HttpRequest::header(std::string_view name) const {
  return first_of(headers, name, true);
}

bool HttpRequest::has_param(std::string_view key) const {
  for (const auto& [k, v] : params)
    if (k == key) return true;
  return false;
}

std::string HttpRequest::param(std::string_view key) const {
  return first_of(params, key, false);
}

void HttpRequest::set_target(std::string_view target) {
  // The absolute form (a request sent as if to a proxy) names the same resource by its path.
  for (std::string_view scheme : {"http://", "https://"}) {
    if (target.size() < scheme.size() || text::lower(target.substr(0, scheme.size())) != scheme) continue;
    auto rest = target.find_first_of("/?", scheme.size());
    target = rest == std::string_view::npos ? std::string_view() : target.substr(rest);
    if (!target.starts_with('/')) return set_target("/" + std::string(target));
    break;
  }
  auto q = target.find('?');
  path = url_decode(target.substr(0, q), false);
  params.clear();
  if (q == std::string_view::npos) return;
  std::string_view query = target.substr(q + 1);
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    // Empty pairs, as from "a&&b" or a trailing '&', are skipped; a key without '=' gets an empty
    // value.
    if (pair.empty()) continue;
    auto eq = pair.find('=');
    std::string key = url_decode(pair.substr(0, eq), true);
    std::string value = eq == std::string_view::npos ? std::string() : url_decode(pair.substr(eq + 1), true);
    params.emplace_back(std::move(key), std::move(value));
  }
}

void HttpRequest::take_partial_fields(std::string_view raw, bool starts_with_request_line) {
  if (starts_with_request_line) {
    auto end = raw.find("\r\n");
    // Without a complete request line there are no complete fields either, so nothing is taken.
    if (end == std::string_view::npos) return;
    raw.remove_prefix(end + 2);
  }
  for (auto end = raw.find("\r\n"); end != std::string_view::npos; end = raw.find("\r\n")) {
    std::string_view line = raw.substr(0, end);
    raw.remove_prefix(end + 2);
    auto colon = line.find(':');
    // The blank line that ends a head, or a line without a colon, stops the scan; the unterminated
    // last line is never read.
    if (line.empty() || colon == std::string_view::npos) return;
    headers.emplace_back(text::lower(line.substr(0, colon)), text::trim(line.substr(colon + 1)));
  }
}

void HttpResponse::set_header(std::string_view name, std::string value) {
  std::string wanted = text::lower(name);
  // Every earlier value is removed whatever its case, and the new one goes to the end with the
  // casing given here.
  std::erase_if(headers, [&](const auto& h) { return text::lower(h.first) == wanted; });
  headers.emplace_back(std::string(name), std::move(value));
}

std::string HttpResponse::header(std::string_view name) const {
  return first_of(headers, name, true);
}

}  // namespace lgv::service
