// Calendar dates as 64-bit day counts, and their "%Y-%m-%d" text.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace lgv::db {

// Days since 1970-01-01 in the proleptic Gregorian calendar.
using DayNumber = std::int64_t;

struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

DayNumber days_from_civil(std::int64_t year, unsigned month, unsigned day);
CivilDate civil_from_days(DayNumber days);

// "%Y-%m-%d", zero-padded; a year outside 0..9999 carries its sign.
std::string format_date(DayNumber days);
inline std::string format_date(std::chrono::sys_days d) {
  return format_date(static_cast<DayNumber>(d.time_since_epoch().count()));
}

// Parses "%Y-%m-%d". Failures carry the date parser's own texts: "input contains invalid
// characters", "premature end of input", "trailing input", "input is out of range".
std::expected<DayNumber, std::string> parse_date(std::string_view text);

// Today on the machine's local clock, as "%Y-%m-%d".
std::string local_today();

// Today in UTC.
std::chrono::sys_days utc_today();

}  // namespace lgv::db
