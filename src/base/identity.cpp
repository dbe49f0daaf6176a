/*
 * Returns the version the build defines through the LGV_PROJECT_VERSION macros.
 */
#include "base/identity.hpp"

namespace lgv {

std::string_view app_version() {
  return LGV_PROJECT_VERSION;
}

VersionNumbers app_version_numbers() {
  return {LGV_PROJECT_VERSION_MAJOR, LGV_PROJECT_VERSION_MINOR, LGV_PROJECT_VERSION_PATCH};
}

}  // namespace lgv
