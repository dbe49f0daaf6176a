#include "base/identity.hpp"

namespace lgv {

std::string_view app_version() {
  return LGV_PROJECT_VERSION;
}

}  // namespace lgv
