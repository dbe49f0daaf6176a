/*
 * Converts between calendar dates and day counts from 1970-01-01, writes them as "%Y-%m-%d" text
 * and parses that text back. parse_date chains small scanners, each answering the unread rest and
 * an error text, so the first failure stops the chain and becomes the result; range checks run
 * only once the whole text has been read.
 */
#include "db/dates.hpp"

#include <cstdio>
#include <ctime>
#include <limits>

#include "db/text.hpp"

namespace lgv::db {

// Howard Hinnant's civil-calendar algorithms, widened to 64 bits.
DayNumber days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Counting years from March puts February, and with it any leap day, at the end of the year, so
  // January and February belong to the previous year here.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Worked: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080
  // - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate civil_from_days(DayNumber z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // Worked: day 0 gives doe 135080, yoe 369, doy 306, mp 10, hence day 1 of month 1, and year 1969
  // moves up to 1970 because the month is January.
  return {y + (m <= 2), m, d};
}

std::string format_date(DayNumber days) {
  const CivilDate c = civil_from_days(days);
  char buf[48];
  if (c.year >= 0 && c.year <= 9999) {
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(c.year), c.month, c.day);
  } else {
    // The width of 5 counts the sign, so year -1 prints as "-0001" and year 10000 as "+10000".
    std::snprintf(buf, sizeof buf, "%+05lld-%02u-%02u", static_cast<long long>(c.year), c.month, c.day);
  }
  return buf;
}

namespace {

constexpr const char* kInvalid = "input contains invalid characters";
constexpr const char* kTooShort = "premature end of input";
constexpr const char* kTooLong = "trailing input";
constexpr const char* kOutOfRange = "input is out of range";

// The calendar range the parser accepts.
constexpr std::int64_t kMinYear = -262143;
constexpr std::int64_t kMaxYear = 262142;

struct Scan {
  std::string_view rest;
  const char* error = nullptr;
};

// Reads between `min` and `max` ASCII digits, after leading white space.
Scan number(std::string_view s, std::size_t min, std::size_t max, std::int64_t& out) {
  // Callers strip the leading white space themselves; input shorter than `min` fails before any
  // digit is read.
  if (s.size() < min) return {s, kTooShort};
  std::int64_t n = 0;
  std::size_t i = 0;
  for (; i < s.size() && i < max; ++i) {
    const char c = s[i];
    if (c < '0' || c > '9') {
      // A non-digit after at least `min` digits ends the field normally and is left for the next
      // scanner.
      if (i < min) return {s, kInvalid};
      break;
    }
    // Refuses a digit that would carry n past the int64 maximum before the multiplication happens.
    if (n > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) return {s, kOutOfRange};
    n = n * 10 + (c - '0');
  }
  out = n;
  return {s.substr(i), nullptr};
}

Scan year_field(std::string_view s, std::int64_t& out) {
  s = trim_start_ws(s);
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    const bool negative = s[0] == '-';
    std::int64_t v = 0;
    // A signed year takes any number of digits and an unsigned one at most 4, so "12345-01-01"
    // reads 1234 and then fails at the dash with "input contains invalid characters".
    Scan r = number(s.substr(1), 1, std::numeric_limits<std::size_t>::max(), v);
    if (r.error) return r;
    out = negative ? -v : v;
    return r;
  }
  return number(s, 1, 4, out);
}

Scan two_digit_field(std::string_view s, std::int64_t& out) {
  // One or two digits, so "2024-1-5" parses like "2024-01-05".
  return number(trim_start_ws(s), 1, 2, out);
}

Scan literal_dash(std::string_view s) {
  if (s.empty()) return {s, kTooShort};
  if (s[0] != '-') return {s, kInvalid};
  return {s.substr(1), nullptr};
}

bool is_leap(std::int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned days_in_month(std::int64_t y, std::int64_t m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::expected<DayNumber, std::string> parse_date(std::string_view text) {
  std::int64_t y = 0, m = 0, d = 0;
  Scan r = year_field(text, y);
  if (!r.error) r = literal_dash(r.rest);
  if (!r.error) r = two_digit_field(r.rest, m);
  if (!r.error) r = literal_dash(r.rest);
  if (!r.error) r = two_digit_field(r.rest, d);
  if (r.error) return std::unexpected(std::string(r.error));
  if (!r.rest.empty()) return std::unexpected(std::string(kTooLong));
  // The month is tested before days_in_month runs, so its table is never indexed outside 1..12;
  // "2023-02-29" fails here as out of range while "2024-02-29" passes.
  if (y < kMinYear || y > kMaxYear || m < 1 || m > 12 || d < 1 ||
      d > static_cast<std::int64_t>(days_in_month(y, m))) {
    return std::unexpected(std::string(kOutOfRange));
  }
  return days_from_civil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

std::string local_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  return buf;
}

std::chrono::sys_days utc_today() {
  return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

}  // namespace lgv::db
