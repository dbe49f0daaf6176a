#include <gtest/gtest.h>

#include <pthread.h>
#include <ostream>

#include <cstring>
#include <stdexcept>
#include <string>

#include "app/startup.hpp"

namespace {

TEST(AppContext, HoldsTheFixedConfiguration) {
  const lgv::AppContext c = lgv::build_app_context();
  EXPECT_EQ(c.product_name, "Lingvale");
  EXPECT_EQ(c.version, "1.0.2");
  EXPECT_EQ(c.semver.major, 1);
  EXPECT_EQ(c.semver.minor, 0);
  EXPECT_EQ(c.semver.patch, 2);
  EXPECT_EQ(c.identifier, "com.lingvale.desktop");
  EXPECT_EQ(c.package_name, "lingvale-desktop");
  EXPECT_EQ(c.authors, "");
  EXPECT_EQ(c.description, "");
  EXPECT_EQ(c.window.label, "main");
  EXPECT_EQ(c.window.title, "Lingvale / 青岚");
  EXPECT_EQ(c.window.width, 1280);
  EXPECT_EQ(c.window.height, 800);
  EXPECT_TRUE(c.window.resizable);
  EXPECT_EQ(c.dev_server_url, "http://localhost:1420/");
  EXPECT_EQ(c.bundle_icons,
            (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                      "icons/icon.icns", "icons/icon.ico"}));
  EXPECT_FALSE(c.content_security_policy.has_value());
  EXPECT_TRUE(c.permissions.allowed_commands.empty());
  EXPECT_TRUE(c.permissions.denied_commands.empty());
  EXPECT_FALSE(c.permissions.app_commands_guarded);
  // The emblem is a 32 × 32 PNG.
  ASSERT_GE(c.default_icon_png.size(), 24u);
  EXPECT_EQ(std::memcmp(c.default_icon_png.data(), "\x89PNG", 4), 0);
  const auto be32 = [&](std::size_t at) {
    const auto* p = c.default_icon_png.data() + at;
    return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
  };
  EXPECT_EQ(be32(16), 32);
  EXPECT_EQ(be32(20), 32);
  EXPECT_EQ(c.assets.data(), lgv::embedded_assets().data());
}

TEST(ContextThread, RunsWithAnEightMebibyteStackAndItsName) {
  std::size_t stack = 0;
  char name[16] = {};
  const auto done = lgv::run_on_context_thread([&] {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    pthread_getname_np(pthread_self(), name, sizeof name);
  });
  ASSERT_TRUE(done.has_value()) << done.error();
  EXPECT_GE(stack, lgv::context_thread_stack_size);
  EXPECT_STREQ(name, lgv::context_thread_name);
  EXPECT_EQ(lgv::context_thread_stack_size, 0x800000u);
}

TEST(ContextThread, ReportsAnAbnormalEnd) {
  const auto done = lgv::run_on_context_thread([] { throw std::runtime_error("boom"); });
  ASSERT_FALSE(done.has_value());
  EXPECT_EQ(done.error(), "the generated application context panicked during creation");
}

TEST(ContextThread, NeedsTheStackDepthOfItsName) {
  // A 6 MiB frame overflows a default 2 MiB-limited thread but fits the context thread.
  bool ran = false;
  const auto done = lgv::run_on_context_thread([&] {
    volatile char big[6 * 1024 * 1024];
    big[0] = 1;
    big[sizeof big - 1] = 1;
    ran = big[0] == 1;
  });
  ASSERT_TRUE(done.has_value());
  EXPECT_TRUE(ran);
}

struct VersionCase {
  const char* text;
  bool ok;
  int major, minor, patch;
};
void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class SemanticVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(SemanticVersion, Parses) {
  const auto& c = GetParam();
  const auto v = lgv::parse_semantic_version(c.text);
  ASSERT_EQ(v.has_value(), c.ok) << c.text;
  if (!c.ok) return;
  EXPECT_EQ(v->major, c.major);
  EXPECT_EQ(v->minor, c.minor);
  EXPECT_EQ(v->patch, c.patch);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SemanticVersion,
    ::testing::Values(VersionCase{"1.0.2", true, 1, 0, 2}, VersionCase{"10.20.30", true, 10, 20, 30},
                      VersionCase{"1.0", false, 0, 0, 0}, VersionCase{"1.0.2.0", false, 0, 0, 0},
                      VersionCase{"01.0.2", false, 0, 0, 0}, VersionCase{"1.0.x", false, 0, 0, 0},
                      VersionCase{"", false, 0, 0, 0}, VersionCase{"-1.0.2", false, 0, 0, 0},
                      VersionCase{"1.0.2 ", false, 0, 0, 0}));

}  // namespace
