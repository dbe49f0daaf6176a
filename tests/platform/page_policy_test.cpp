/*
 * Checks web_origin, which reduces a service base address to its scheme and authority, or to an
 * empty string. It also checks page_policy, the content security policy built around that origin.
 * The origin is added to connect-src only when web_origin accepts the base. A malformed base, or
 * one carrying a semicolon, must add no source and no directive.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/page_policy.hpp"

namespace {

struct OriginCase {
  const char* url;
  const char* origin;
};
void PrintTo(const OriginCase& c, std::ostream* os) {
  *os << c.url;
}

class ServiceOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(ServiceOrigin, IsTheSchemeAndAuthorityOfTheBase) {
  EXPECT_EQ(lgv::web_origin(GetParam().url), GetParam().origin);
}

// Only http and https with a plain host give an origin, and any path or query is dropped. User
// info, spaces, a semicolon, an empty host, another scheme or a relative base give an empty
// result.
INSTANTIATE_TEST_SUITE_P(
    Bases, ServiceOrigin,
    ::testing::Values(OriginCase{"http://127.0.0.1:8787/api", "http://127.0.0.1:8787"},
                      OriginCase{"http://127.0.0.1:8787", "http://127.0.0.1:8787"},
                      OriginCase{"https://service.example/v1/api/", "https://service.example"},
                      OriginCase{"http://[::1]:9000/api", "http://[::1]:9000"},
                      OriginCase{"http://host?x", "http://host"}, OriginCase{"http://", ""},
                      OriginCase{"http:///api", ""}, OriginCase{"ftp://host/api", ""}, OriginCase{"/api", ""},
                      OriginCase{"", ""}, OriginCase{"http://user@host/", ""}, OriginCase{"http://a b/", ""},
                      OriginCase{"http://host;script-src */", ""}, OriginCase{"http://:80/", ""}));

// Splits the policy on ";" into directives. A name runs from the first non-space character to the
// next space, and the value is the rest of the part. Example: " img-src 'self' data:" gives name
// img-src and value "'self' data:". A name seen twice fails the test, which catches a directive
// smuggled in through the base.
std::map<std::string, std::string> directives(const std::string& policy) {
  std::map<std::string, std::string> found;
  std::istringstream in{policy};
  for (std::string part; std::getline(in, part, ';');) {
    const auto start = part.find_first_not_of(' ');
    const auto name_end = part.find(' ', start);
    const auto name = part.substr(start, name_end - start);
    EXPECT_FALSE(found.contains(name)) << name << " twice";
    // A directive written without a value maps to an empty string.
    found[name] = name_end == std::string::npos ? "" : part.substr(name_end + 1);
  }
  return found;
}

TEST(PagePolicy, ConnectsOnlyToTheAppAndTheService) {
  auto d = directives(lgv::page_policy("http://127.0.0.1:8787/api"));
  EXPECT_EQ(d["default-src"], "'none'");
  EXPECT_EQ(d["connect-src"], "'self' http://127.0.0.1:8787");
  EXPECT_EQ(d["script-src"], "'self' 'wasm-unsafe-eval'");
  EXPECT_EQ(d["img-src"], "'self' data: blob: lgv-card:");
}

// A base that is no plain address must not widen the policy (or smuggle in a directive).
TEST(PagePolicy, ABaseThatIsNoAddressAddsNoSource) {
  for (const char* base : {"", "/api", "http://x;script-src *", "* 'unsafe-eval'"}) {
    auto d = directives(lgv::page_policy(base));
    EXPECT_EQ(d["connect-src"], "'self'") << base;
    EXPECT_EQ(d["script-src"], "'self' 'wasm-unsafe-eval'") << base;
  }
}

}  // namespace
