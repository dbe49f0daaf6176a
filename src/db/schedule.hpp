// The session schedule of a new treatment plan: its end date, acupuncture dates and herb-refill
// dates. Computed before anything is written, so a plan that cannot be scheduled writes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/dates.hpp"
#include "db/error.hpp"

namespace lgv::db {

// Bounds of our own: longer or denser plans are refused with a plan_limit error.
inline constexpr std::int32_t kMaxPlanWeeks = 520;  // ten years
inline constexpr std::int64_t kMaxPlanSessions = 10000;
inline constexpr std::int64_t kLastPlanYear = 9999;  // an end date after 9999-12-31 is refused

// An acupuncture session given no time or no length: a generated plan's, or one added by hand
// (which takes only the length).
inline constexpr std::string_view kDefaultSessionTime = "09:00";
inline constexpr std::int32_t kDefaultSessionMinutes = 60;

struct ScheduleRequest {
  DayNumber start = 0;
  std::int32_t weeks = 0;
  std::int32_t acupuncture_cadence = 0;
  std::int32_t herb_cadence_days = 0;
  bool herb_refills = false;  // json_present(formula_json)
};

struct Schedule {
  DayNumber end = 0;                    // start + 7 * max(weeks, 1); carries no session
  std::vector<DayNumber> acupuncture;   // week by week, offsets in table order
  std::vector<DayNumber> herb_refills;  // start, start + step, ... before end
};

// Day offsets within a plan week for a cadence, limited to offsets below `limit_days`.
std::vector<std::int64_t> acupuncture_day_offsets(std::int32_t cadence, std::int64_t limit_days);

Result<Schedule> build_schedule(const ScheduleRequest& request);

// True when the text, trimmed of Unicode white space, is neither empty nor exactly "null".
bool json_present(const std::optional<std::string>& text);

}  // namespace lgv::db
