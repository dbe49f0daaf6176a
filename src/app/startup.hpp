#pragma once
// Process start-up: the fixed application configuration, built on a thread of its own, and `run`.
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lib/permissions.hpp"
#include "platform/assets.hpp"
#include "platform/shell.hpp"

namespace lgv {

struct SemanticVersion {
  int major = 0, minor = 0, patch = 0;
};

// The fixed configuration, built once by build_app_context and immutable afterwards.
struct AppContext {
  std::string product_name;
  std::string version;
  SemanticVersion semver;
  std::string identifier;
  std::string package_name;
  std::string authors;
  std::string description;
  WindowConfig window;         // the one window, "main"
  std::string dev_server_url;  // used by development builds only
  std::string frontend_dist;   // the built UI that becomes the embedded assets
  std::vector<std::string> bundle_icons;
  std::span<const unsigned char> default_icon_png;     // 32 × 32 emblem
  std::optional<std::string> content_security_policy;  // none: pages are served unchanged
  PermissionSet permissions;  // empty grants: "plugin:" names refused, the app's commands not guarded
  AssetTable assets;
};

inline constexpr std::size_t context_thread_stack_size = 0x800000;     // 8 MiB
inline constexpr const char* context_thread_name = "app-context-new";  // ≤ 15 characters (Linux limit)

// Parses "MAJOR.MINOR.PATCH"; nullopt for anything else.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

// Builds the fixed configuration from the build's constants and the embedded asset table. Performs no
// input or output; throws only on an internal fault (a constant that fails to parse, no memory).
AppContext build_app_context();

// Runs `work` on a fresh thread with an 8 MiB stack named context_thread_name and waits for it.
// Fails with "unable to create thread with 8MiB stack", or with a line saying that the work ended
// abnormally (it threw).
std::expected<void, std::string> run_on_context_thread(const std::function<void()>& work);

// The application: builds the context on the context thread, registers the start-up hook and the
// page-call handler, opens the window and runs its event loop until it closes; then ends the process
// (exit code 0, or 101 after a fatal start-up failure). `--automation` lets WebKitWebDriver attach.
[[noreturn]] void run(int argc, char** argv);

}  // namespace lgv
