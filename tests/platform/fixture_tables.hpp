#pragma once
#include "platform/assets.hpp"

namespace lgv_test {
lgv::AssetTable fixture_assets();  // packed from tests/platform/fixture_dist
lgv::AssetTable empty_assets();    // packed from a folder that does not exist
}  // namespace lgv_test
