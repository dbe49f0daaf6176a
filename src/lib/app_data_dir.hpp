// Where the application keeps its data on this platform: the user's data folder joined with the
// application identifier.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/identity.hpp"

namespace lgv {

// Looks one environment variable up; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment.
EnvLookup process_env();

// $XDG_DATA_HOME when set and absolute, else $HOME/.local/share (HOME must be absolute), joined
// with kAppIdentifier. nullopt when neither gives a folder.
std::optional<std::filesystem::path> resolve_app_data_dir(const EnvLookup& env);

}  // namespace lgv
