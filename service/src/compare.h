#pragma once
// Side-by-side comparison of two formulas, written from their records.
#include <nlohmann/json.hpp>

#include "error.h"
#include "reference.h"

namespace lgv::service {

Result<nlohmann::json> compare_formulas(const ReferenceData& ref, const nlohmann::json& body);

}  // namespace lgv::service
