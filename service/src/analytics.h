#pragma once
// The practice summary, counted from this account's own diagnosis log.
#include <nlohmann/json.hpp>

#include <chrono>

#include "store.h"

namespace lgv::service {

nlohmann::json analytics_summary(Store& store, std::int64_t user_id,
                                 std::chrono::system_clock::time_point now);
// "YYYY-MM" of a time, in UTC.
std::string month_of(std::chrono::system_clock::time_point t);

}  // namespace lgv::service
