/*
 * Starts the application: parses the arguments, builds the shell's configuration on a separate 8
 * MiB-stack thread, registers the hooks and runs the shell until it returns its exit code. The
 * setup hook and the page-call hook share the local `database` by reference. The setup hook fills
 * it, and the page-call hook passes its raw pointer on. Failures before the window opens end the
 * process through `fatal` with the fixed fatal exit code.
 */
#include "app/startup.hpp"

#include <pthread.h>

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

// Lives on the caller's stack; the join in run_on_context_thread keeps it alive until the thread
// ends.
struct ThreadJob {
  const std::function<void()>* work;
  bool threw = false;
};

// Every exception is caught here and turned into `threw`, which the caller reads only after the
// join.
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

// std::_Exit runs no atexit handlers and flushes no streams, so report_line's own flush is what
// gets the message out.
[[noreturn]] void fatal(const std::string& message) {
  report_line(message);
  std::_Exit(fatal_exit_code);
}

}  // namespace

ShellConfig build_shell_config() {
  const VersionNumbers version = app_version_numbers();
  return ShellConfig{
      .product_name = std::string(kAppName),
      .version = std::string(app_version()),
      .version_major = version.major,
      .version_minor = version.minor,
      .version_patch = version.patch,
      .identifier = std::string(kAppIdentifier),
      .window = WindowConfig{.label = "main",
                             .title = "Lingvale / 青岚",
                             .width = 1280,
                             .height = 800,
                             .resizable = true,
                             .decorated = true},
      .icon_png = default_window_icon_png(),
      .assets = embedded_assets(),
#ifdef LGV_DEV_SERVER
      .dev_server_url = "http://localhost:1420/",
#else
      .dev_server_url = {},
#endif
  };
}

std::expected<void, std::string> run_on_context_thread(const std::function<void()>& work) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return std::unexpected("unable to create thread with 8MiB stack");
  ThreadJob job{&work};
  pthread_t thread;
  // The && skips pthread_create when the stack size is refused; either way the attributes are
  // destroyed before the result is checked.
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
  // Only `--automation` is accepted; any other argument prints the usage and exits with code 2.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--automation") {
      options.automation = true;
    } else {
      report_line(std::string("unknown argument ") + argv[i] + "\nusage: lingvale [--automation]");
      std::exit(2);
    }
  }

  std::optional<ShellConfig> shell;
  // The lambda assigns `shell` on the other thread; on success it has been assigned, so the
  // dereference passed to run_shell holds.
  if (auto built = run_on_context_thread([&] { shell = build_shell_config(); }); !built) fatal(built.error());

  std::unique_ptr<db::Database> database;
  ShellHooks hooks;
  // The setup hook stores the opened database in the local owner here and hands the shell only its
  // data folder.
  hooks.setup = [&]() -> std::expected<std::filesystem::path, std::string> {
    auto opened = setup_hook();
    if (!opened) return std::unexpected(opened.error());
    database = std::move(*opened);
    return database->data_dir();
  };
  // Large lists cross the web view as columns; the injected invoke makes their rows again.
  hooks.page_call = [&](std::string_view request) {
    // database.get() is null until the setup hook has succeeded.
    return page_call_text(database.get(), request, ListForm::columns);
  };
  hooks.refusal = [](std::string_view message) { return error_envelope(message); };

  const int code = run_shell(*shell, hooks, options);
  // std::exit does not destroy this function's locals, so the database is closed explicitly before
  // the exit.
  database.reset();
  std::fflush(stdout);
  std::exit(code);
}

}  // namespace lgv
