#pragma once
// The practice summary, counted from this account's own diagnosis log.
#include <nlohmann/json.hpp>

#include <chrono>

#include "error.h"
#include "store.h"

namespace lgv::service {

// A failed read of the log is a 500, never a zero.
Result<nlohmann::json> analytics_summary(Store& store, std::int64_t user_id,
                                         std::chrono::system_clock::time_point now);
// "YYYY-MM" of a time, in UTC.
std::string month_of(std::chrono::system_clock::time_point t);

}  // namespace lgv::service
