#pragma once
// The desktop shell's entry: one window with a web view on the embedded UI, the lgv:// scheme and the
// page bridge. GTK and WebKit stay behind this header.
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/assets.hpp"

namespace lgv {

struct WindowConfig {
  std::string label;
  std::string title;
  int width = 0;  // inner size in logical pixels
  int height = 0;
  bool resizable = true;
  bool decorated = true;
};

struct ShellConfig {
  std::string product_name;
  std::string version;
  int version_major = 0, version_minor = 0, version_patch = 0;
  std::string identifier;
  WindowConfig window;
  std::span<const unsigned char> icon_png;  // the default window icon
  AssetTable assets;
  // Development builds load the front-end dev server (e.g. "http://localhost:1420/") instead of the
  // embedded assets and answer its pages too; empty in release builds.
  std::string dev_server_url;
};

struct ShellHooks {
  // Runs once after the window exists and before the first page call; answers the data folder.
  std::function<std::expected<std::filesystem::path, std::string>()> setup;
  // Answers one page request `{"cmd":…,"args":…}` with the envelope `{"ok":…}` as JSON text.
  std::function<std::string(std::string_view request)> page_call;
  // The failure envelope for a request the bridge refuses before any page call (the page's origin,
  // a message that is not text), made by the same rule as page_call's own failures.
  std::function<std::string(std::string_view message)> refusal;
};

struct ShellOptions {
  bool automation = false;  // let WebKitWebDriver drive the window
};

// Runs the window until it closes; answers the process exit code (0, or 101 after a fatal start-up
// failure, whose one message line is already on stderr).
int run_shell(const ShellConfig& config, const ShellHooks& hooks, ShellOptions options);

// Exit code of every fatal start-up failure.
inline constexpr int fatal_exit_code = 101;

}  // namespace lgv
