// The permission set: which host operations the page may call besides the app's own commands.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace lgv {

// The framework-reserved prefix of operations that are not the app's own commands.
inline constexpr std::string_view kReservedPrefix = "plugin:";

struct PermissionSet {
  std::vector<std::string> allowed_commands{};
  std::vector<std::string> denied_commands{};
  bool app_commands_guarded = false;

  // A reserved name ("plugin:...") needs a grant and no denial; the app's own commands pass
  // unless they are guarded too. The empty set refuses every reserved name and nothing else.
  bool allows(std::string_view cmd) const {
    if (!cmd.starts_with(kReservedPrefix) && !app_commands_guarded) return true;
    if (std::ranges::find(denied_commands, cmd) != denied_commands.end()) return false;
    return std::ranges::find(allowed_commands, cmd) != allowed_commands.end();
  }
};

}  // namespace lgv
