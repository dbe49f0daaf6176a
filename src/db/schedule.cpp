/*
 * Turns a plan request into its session dates without touching the database.
 * acupuncture_day_offsets picks the days inside one plan week, and build_schedule repeats them
 * week by week, adds herb refills every step days, and refuses plans that break the limits,
 * counting sessions before it allocates any. json_present decides from the formula text whether
 * refills are wanted.
 */
#include "db/schedule.hpp"

#include <algorithm>

#include "db/text.hpp"

namespace lgv::db {

std::vector<std::int64_t> acupuncture_day_offsets(std::int32_t cadence, std::int64_t limit_days) {
  std::vector<std::int64_t> offsets;
  // Cadence 1 gives {0} and 3 gives {0,2,4}. Any other value of 2 or less, zero and negatives
  // included, gives {0,3}. Above 3 it gives every day from 0 up to the cadence or the limit, so
  // cadence 5 gives {0,1,2,3,4}.
  switch (cadence) {
    case 1:
      offsets = {0};
      break;
    case 3:
      offsets = {0, 2, 4};
      break;
    default:
      if (cadence <= 2) {
        offsets = {0, 3};
      } else {
        const std::int64_t n = std::min<std::int64_t>(cadence, limit_days);
        offsets.reserve(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
        for (std::int64_t d = 0; d < n; ++d) offsets.push_back(d);
      }
  }
  std::erase_if(offsets, [&](std::int64_t d) { return d >= limit_days; });
  return offsets;
}

namespace {

DbError limit_error(std::string message) {
  return DbError::of(DbErrorKind::plan_limit, std::move(message));
}

}  // namespace

Result<Schedule> build_schedule(const ScheduleRequest& request) {
  if (request.weeks > kMaxPlanWeeks) {
    return std::unexpected(limit_error("a treatment plan can run at most " + std::to_string(kMaxPlanWeeks) +
                                       " weeks, not " + std::to_string(request.weeks)));
  }
  // Zero or negative weeks become a one-week plan.
  const std::int64_t weeks = std::max<std::int32_t>(request.weeks, 1);
  const std::int64_t length_days = 7 * weeks;

  Schedule schedule;
  schedule.end = request.start + length_days;
  if (civil_from_days(schedule.end).year > kLastPlanYear) {
    return std::unexpected(limit_error("a treatment plan must end by 9999-12-31"));
  }

  const auto offsets = acupuncture_day_offsets(request.acupuncture_cadence, length_days);
  const std::int64_t step = std::max<std::int32_t>(request.herb_cadence_days, 1);

  // Count first, so an oversized plan allocates nothing.
  std::int64_t count = 0;
  // room is the end minus this week's start, so this count matches exactly the dates the push loop
  // keeps. For example, 2 weeks at cadence 2 keep 2 + 2 = 4 dates, and refills every 7 days add
  // ceil(14 / 7) = 2, giving 6.
  for (std::int64_t w = 0; w < weeks; ++w) {
    const std::int64_t room = length_days - 7 * w;
    count += std::count_if(offsets.begin(), offsets.end(), [&](std::int64_t d) { return d < room; });
  }
  if (request.herb_refills) count += (length_days + step - 1) / step;
  if (count > kMaxPlanSessions) {
    return std::unexpected(limit_error("a treatment plan can have at most " +
                                       std::to_string(kMaxPlanSessions) + " sessions, not " +
                                       std::to_string(count)));
  }

  schedule.acupuncture.reserve(static_cast<std::size_t>(count));
  for (std::int64_t w = 0; w < weeks; ++w) {
    for (std::int64_t d : offsets) {
      const DayNumber date = request.start + 7 * w + d;
      if (date < schedule.end) schedule.acupuncture.push_back(date);
    }
  }
  if (request.herb_refills) {
    for (DayNumber date = request.start; date < schedule.end; date += step) {
      schedule.herb_refills.push_back(date);
    }
  }
  return schedule;
}

bool json_present(const std::optional<std::string>& text) {
  if (!text) return false;
  const std::string_view trimmed = trim_ws(*text);
  return !trimmed.empty() && trimmed != "null";
}

}  // namespace lgv::db
