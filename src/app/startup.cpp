#include "app/startup.hpp"

#include <pthread.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

#include "base/identity.hpp"
#include "base/report.hpp"
#include "lib/page_call.hpp"
#include "lib/setup_hook.hpp"
#include "platform/icon.hpp"

namespace lgv {
namespace {

struct ThreadJob {
  const std::function<void()>* work;
  bool threw = false;
};

void* context_thread_main(void* arg) {
  auto* job = static_cast<ThreadJob*>(arg);
  pthread_setname_np(pthread_self(), context_thread_name);
  try {
    (*job->work)();
  } catch (...) {
    job->threw = true;
  }
  return nullptr;
}

[[noreturn]] void fatal(const std::string& message) {
  report_line(message);
  std::_Exit(fatal_exit_code);
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion v;
  int* parts[] = {&v.major, &v.minor, &v.patch};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
    if (p == end || *p < '0' || *p > '9' || (*p == '0' && p + 1 != end && p[1] >= '0' && p[1] <= '9'))
      return std::nullopt;
    auto [next, ec] = std::from_chars(p, end, *parts[i]);
    if (ec != std::errc{}) return std::nullopt;
    p = next;
  }
  if (p != end) return std::nullopt;
  return v;
}

AppContext build_app_context() {
  AppContext c;
  c.product_name = std::string(kAppName);
  c.version = std::string(app_version());
  const auto semver = parse_semantic_version(c.version);
  if (!semver) throw std::logic_error("the build's version is not a semantic version");
  c.semver = *semver;
  c.identifier = std::string(kAppIdentifier);
  c.package_name = std::string(kPackageName);
  c.window = WindowConfig{.label = "main",
                          .title = "Lingvale / 青岚",
                          .width = 1280,
                          .height = 800,
                          .resizable = true,
                          .decorated = true};
  c.dev_server_url = "http://localhost:1420/";
  c.frontend_dist = "../dist";
  c.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                    "icons/icon.ico"};
  c.default_icon_png = default_window_icon_png();
  c.assets = embedded_assets();
  return c;
}

std::expected<void, std::string> run_on_context_thread(const std::function<void()>& work) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return std::unexpected("unable to create thread with 8MiB stack");
  ThreadJob job{&work};
  pthread_t thread;
  const bool created = pthread_attr_setstacksize(&attr, context_thread_stack_size) == 0 &&
                       pthread_create(&thread, &attr, context_thread_main, &job) == 0;
  pthread_attr_destroy(&attr);
  if (!created) return std::unexpected("unable to create thread with 8MiB stack");
  pthread_join(thread, nullptr);
  if (job.threw) return std::unexpected("the generated application context panicked during creation");
  return {};
}

void run(int argc, char** argv) {
  ShellOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--automation") {
      options.automation = true;
    } else {
      report_line(std::string("unknown argument ") + argv[i] + "\nusage: lingvale [--automation]");
      std::exit(2);
    }
  }

  std::optional<AppContext> context;
  if (auto built = run_on_context_thread([&] { context = build_app_context(); }); !built)
    fatal(built.error());

  std::unique_ptr<db::Database> database;
  ShellHooks hooks;
  hooks.setup = [&]() -> std::expected<std::filesystem::path, std::string> {
    auto opened = setup_hook();
    if (!opened) return std::unexpected(opened.error());
    database = std::move(*opened);
    return database->data_dir();
  };
  hooks.page_call = [&](std::string_view request) {
    return page_call_text(database.get(), request, context->permissions);
  };
  hooks.refusal = [](std::string_view message) { return error_envelope(message); };

  const ShellConfig shell{
      .product_name = context->product_name,
      .version = context->version,
      .version_major = context->semver.major,
      .version_minor = context->semver.minor,
      .version_patch = context->semver.patch,
      .identifier = context->identifier,
      .window = context->window,
      .icon_png = context->default_icon_png,
      .assets = context->assets,
#ifdef LGV_DEV_SERVER
      .dev_server_url = context->dev_server_url,
#else
      .dev_server_url = {},
#endif
  };
  const int code = run_shell(shell, hooks, options);
  database.reset();
  std::fflush(stdout);
  std::exit(code);
}

}  // namespace lgv
