#pragma once
// One HTTP request and its reply as the service's routes see them, apart from the library that
// carries them over the wire.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lgv::service {

struct HttpRequest {
  std::string method;
  std::string path;                                          // percent-decoded, without the query
  std::vector<std::pair<std::string, std::string>> params;   // decoded query pairs, in order
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  std::string remote_addr;
  std::vector<std::string> matches;  // the route's captures; [0] is the whole path

  // The first value of a header (name in any case), or "".
  std::string header(std::string_view name) const;
  bool has_param(std::string_view key) const;
  // The first value of a query parameter, or "".
  std::string param(std::string_view key) const;
  // Splits a request target into the decoded path and query pairs.
  void set_target(std::string_view target);
  // Takes the complete header lines of a head that was cut short (too large to parse whole), so
  // that a refusal can still carry CORS headers; `raw` may begin with the request line.
  void take_partial_fields(std::string_view raw, bool starts_with_request_line);
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // Sets a header, replacing any earlier value of the same name.
  void set_header(std::string_view name, std::string value);
  std::string header(std::string_view name) const;
};

// %XX sequences decoded (malformed ones kept as they are); '+' becomes a space when asked.
std::string url_decode(std::string_view s, bool plus_is_space);

}  // namespace lgv::service
