// Who the application is: the names and the version every room shows or builds paths from.
#pragma once

#include <string_view>

namespace lgv {

inline constexpr std::string_view kAppName = "Lingvale";
// The executable's name, which starts its lines on stderr.
inline constexpr std::string_view kProgramName = "lingvale";
// Also the name of the application-data folder under the user's data folder.
inline constexpr std::string_view kAppIdentifier = "com.lingvale.desktop";

// Folders under the application-data folder.
inline constexpr std::string_view kCardsFolder = "cards";    // insurance-card images
inline constexpr std::string_view kClaimsFolder = "claims";  // one folder of files per patient
inline constexpr std::string_view kWebViewFolder = "webview";

// The names of the temporary files a save writes beside its target. They are the store's own:
// never listed, read or served.
inline constexpr std::string_view kSaveTemporaryPrefix = ".lgv-save-";
inline bool is_save_temporary(std::string_view name) {
  return name.starts_with(kSaveTemporaryPrefix);
}

// The project version of the build ("MAJOR.MINOR.PATCH") and its three numbers, taken from
// CMake's project().
std::string_view app_version();
struct VersionNumbers {
  int major = 0, minor = 0, patch = 0;
};
VersionNumbers app_version_numbers();

}  // namespace lgv
