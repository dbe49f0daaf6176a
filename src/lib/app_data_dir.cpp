/*
 * Resolves the per-user application data folder from environment variables read through a
 * passed-in lookup; process_env supplies the real process environment.
 */
#include "lib/app_data_dir.hpp"

#include <cstdlib>

namespace lgv {

EnvLookup process_env() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::optional<std::filesystem::path> resolve_app_data_dir(const EnvLookup& env) {
  // An empty, relative or unset XDG_DATA_HOME falls through to HOME rather than failing.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / kAppIdentifier;
  }
  if (auto home = env("HOME"); home && std::filesystem::path(*home).is_absolute()) {
    return std::filesystem::path(*home) / ".local" / "share" / kAppIdentifier;
  }
  return std::nullopt;
}

}  // namespace lgv
