#pragma once
// Insurers and their plans, from the shipped reference data.
#include <nlohmann/json.hpp>

#include <string>

#include "error.h"
#include "reference.h"

namespace lgv::service::insurers {

nlohmann::json list(const ReferenceData& ref, const std::string& country);
Result<nlohmann::json> get(const ReferenceData& ref, const std::string& id);
Result<nlohmann::json> plans(const ReferenceData& ref, const std::string& insurer_id);
Result<nlohmann::json> plan(const ReferenceData& ref, const std::string& plan_id);

}  // namespace lgv::service::insurers
