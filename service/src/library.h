#pragma once
// The reference library: herbs, formulas, acupoints, meridians and the classical texts.
#include <nlohmann/json.hpp>

#include <string>

#include "error.h"
#include "reference.h"

namespace lgv::service::library {

// How well a query matches a record's names: 0 exact, 1 prefix, 2 contained, 3 the record's
// name is contained in the query (a plan's "补中益气汤加减" finds 补中益气汤); -1 no match.
int match_rank(const NameKeys& keys, const std::string& query);

// Empty (or blank) queries list everything; results are ordered by rank, then by the data order.
Result<nlohmann::json> herbs(const ReferenceData& ref, const std::string& q, const std::string& meridian);
Result<nlohmann::json> formulas(const ReferenceData& ref, const std::string& q);
Result<nlohmann::json> acupoints(const ReferenceData& ref, const std::string& q, const std::string& meridian);
nlohmann::json meridians(const ReferenceData& ref);
Result<nlohmann::json> classics(const ReferenceData& ref, const std::string& q, const std::string& limit);

// The best formula for a name, or null.
const Formula* best_formula(const ReferenceData& ref, const std::string& name);

}  // namespace lgv::service::library
