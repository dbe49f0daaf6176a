/*
 * Each URI in the table is run through both address classifiers. is_app_uri is expected to accept
 * only the lowercase lgv scheme with the host exactly localhost and no port, with or without a
 * path or query. is_web_uri is expected to accept http and https addresses with a nonempty host
 * and no space or control character. A second test checks is_page_uri: the app's own pages always
 * count, and pages of a development origin count only when that origin is passed in.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/app_origin.hpp"

namespace {

// One table row: the address, and whether each classifier should accept it.
struct UriCase {
  const char* uri;
  bool app;
  bool web;
};
// gtest uses this overload to name a failing parameter by its URI rather than by its raw bytes.
void PrintTo(const UriCase& c, std::ostream* os) {
  *os << c.uri;
}

class Origins : public ::testing::TestWithParam<UriCase> {};

TEST_P(Origins, ClassifiesTheAddress) {
  EXPECT_EQ(lgv::is_app_uri(GetParam().uri), GetParam().app) << GetParam().uri;
  EXPECT_EQ(lgv::is_web_uri(GetParam().uri), GetParam().web) << GetParam().uri;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, Origins,
    ::testing::Values(UriCase{"lgv://localhost/", true, false}, UriCase{"lgv://localhost", true, false},
                      UriCase{"lgv://localhost/patients/detail?id=x", true, false},
                      UriCase{"lgv://localhost?x", true, false},
                      UriCase{"lgv://localhost.evil.example/", false, false},
                      UriCase{"lgv://localhost:8080/", false, false}, UriCase{"lgv://other/", false, false},
                      UriCase{"LGV://localhost/", false, false}, UriCase{"file:///etc/passwd", false, false},
                      UriCase{"about:blank", false, false},
                      UriCase{"asset://localhost/%2Ftmp%2Fa.png", false, false},
                      UriCase{"https://lingvale.example/en/", false, true},
                      UriCase{"http://127.0.0.1:8787/api", false, true}, UriCase{"https://", false, false},
                      UriCase{"https:///path", false, false}, UriCase{"https://a b/", false, false},
                      UriCase{"https://a/\n", false, false}, UriCase{"javascript:alert(1)", false, false},
                      UriCase{"mailto:x@example.com", false, false}));

// With no development origin given, only app pages count. With one given, that exact origin counts
// with or without a path, but a longer port or a host that only begins the same way does not.
TEST(Origins, DevServerPagesOnlyInDevelopmentBuilds) {
  constexpr std::string_view dev = "http://localhost:1420";
  EXPECT_TRUE(lgv::is_page_uri("lgv://localhost/patients", ""));
  EXPECT_FALSE(lgv::is_page_uri("http://localhost:1420/", ""));
  EXPECT_TRUE(lgv::is_page_uri("http://localhost:1420/", dev));
  EXPECT_TRUE(lgv::is_page_uri("http://localhost:1420", dev));
  EXPECT_TRUE(lgv::is_page_uri("lgv://localhost/", dev));
  EXPECT_FALSE(lgv::is_page_uri("http://localhost:14200/", dev));
  EXPECT_FALSE(lgv::is_page_uri("http://localhost:1420.evil.example/", dev));
  EXPECT_FALSE(lgv::is_page_uri("https://example.com/", dev));
}

}  // namespace
