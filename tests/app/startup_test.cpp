/*
 * Checks two start-up pieces. build_shell_config must answer the fixed product, version and window
 * settings, a 32 × 32 PNG icon and the embedded asset table itself. run_on_context_thread must run
 * its callable on a thread carrying context_thread_name whose stack is at least
 * context_thread_stack_size. It must also turn an exception thrown by the callable into an error
 * text rather than letting it escape.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <ostream>

#include <cstring>
#include <stdexcept>
#include <string>

#include "app/startup.hpp"

namespace {

TEST(ShellConfig, HoldsTheFixedConfiguration) {
  const lgv::ShellConfig c = lgv::build_shell_config();
  EXPECT_EQ(c.product_name, "Lingvale");
  EXPECT_EQ(c.version, "1.0.2");
  EXPECT_EQ(c.version_major, 1);
  EXPECT_EQ(c.version_minor, 0);
  EXPECT_EQ(c.version_patch, 2);
  EXPECT_EQ(c.identifier, "com.lingvale.desktop");
  EXPECT_EQ(c.window.label, "main");
  EXPECT_EQ(c.window.title, "Lingvale / 青岚");
  EXPECT_EQ(c.window.width, 1280);
  EXPECT_EQ(c.window.height, 800);
  EXPECT_TRUE(c.window.resizable);
  EXPECT_TRUE(c.window.decorated);
  // The emblem is a 32 × 32 PNG.
  ASSERT_GE(c.icon_png.size(), 24u);
  EXPECT_EQ(std::memcmp(c.icon_png.data(), "\x89PNG", 4), 0);
  // Reads a big-endian 32-bit number. In a PNG the IHDR chunk holds the width at byte 16 and the
  // height at byte 20, which is why the size check above asks for at least 24 bytes.
  const auto be32 = [&](std::size_t at) {
    const auto* p = c.icon_png.data() + at;
    return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
  };
  EXPECT_EQ(be32(16), 32);
  EXPECT_EQ(be32(20), 32);
  // Compares pointers, so the config must refer to the same storage that embedded_assets answers,
  // not to a copy of it.
  EXPECT_EQ(c.assets.data(), lgv::embedded_assets().data());
}

TEST(ContextThread, RunsWithAnEightMebibyteStackAndItsName) {
  std::size_t stack = 0;
  char name[16] = {};
  const auto done = lgv::run_on_context_thread([&] {
    pthread_attr_t attr;
    // The thread's real attributes are read from inside the callable, because only there is the
    // context thread the running one.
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
    // volatile keeps the array and both writes from being optimised away, so the frame really
    // spans 6 MiB of stack; writing the last byte reaches its far end.
    volatile char big[6 * 1024 * 1024];
    big[0] = 1;
    big[sizeof big - 1] = 1;
    ran = big[0] == 1;
  });
  ASSERT_TRUE(done.has_value());
  EXPECT_TRUE(ran);
}

}  // namespace
