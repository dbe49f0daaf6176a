// Identifiers, time stamps and the date parser.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "db/dates.hpp"
#include "db/ids.hpp"

namespace lgv::db {
namespace {

using namespace std::chrono;

// Draws 200 ids and matches each against lowercase hex in 8-4-4-4-12 groups, with '4' leading the
// third group and 8, 9, a or b leading the fourth. The set catches repeats, because 200 distinct
// insertions must leave it at size 200.
TEST(RecordId, IsALowerCaseVersion4Uuid) {
  const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = new_record_id();
    EXPECT_TRUE(std::regex_match(id, shape)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

// All-0xFF bytes come out as "4fff" and "bfff" (b is binary 1011), so the formatter clears the
// other high bits. All-zero bytes come out as "4000" and "8000", so it also sets the required
// ones. The version and variant bits are therefore forced both ways, not merely ORed or masked.
TEST(RecordId, SetsVersionAndVariantBits) {
  std::array<std::uint8_t, 16> ones;
  ones.fill(0xFF);
  EXPECT_EQ(format_record_id(ones), "ffffffff-ffff-4fff-bfff-ffffffffffff");
  // `{}` value-initialises the array, so every byte is zero.
  EXPECT_EQ(format_record_id({}), "00000000-0000-4000-8000-000000000000");
}

// Pairs an offset inside the fixed minute with the exact text expected for it.
struct StampCase {
  nanoseconds since_minute;
  const char* expected;
};

// Fraction digits come in groups of three and are not trimmed. A whole second shows none, 500ms
// shows ".500", 123456us shows six digits, and 123456700ns keeps nine digits with its trailing
// "700" because it is not a whole microsecond.
TEST(Timestamp, FractionDigitsFollowThePrecisionNeeded) {
  // 13:07:00 on 2024-03-05 UTC, built from chrono calendar literals.
  const auto minute = sys_days{2024y / March / 5d} + 13h + 7min;
  const StampCase cases[] = {
      {0s, "2024-03-05T13:07:00+00:00"},
      {12s + 500ms, "2024-03-05T13:07:12.500+00:00"},
      {1ms, "2024-03-05T13:07:00.001+00:00"},
      {12s + 123456us, "2024-03-05T13:07:12.123456+00:00"},
      {59s + 123456700ns, "2024-03-05T13:07:59.123456700+00:00"},
      {1ns, "2024-03-05T13:07:00.000000001+00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_timestamp(minute + c.since_minute), c.expected);
}

// The stamp may carry no fraction or exactly 3, 6 or 9 digits, and its offset is always written as
// "+00:00", never "Z".
TEST(Timestamp, NowIsUtcWithNumericOffset) {
  const std::string now = now_timestamp();
  EXPECT_TRUE(std::regex_match(
      now, std::regex(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00$)")))
      << now;
  // Only the first ten characters are compared, which ties the date in now_timestamp to the day
  // utc_today reports.
  EXPECT_EQ(now.substr(0, 10), format_date(utc_today()).substr(0, 10));
}

struct ParseCase {
  const char* text;
  const char* result;  // the formatted date, or the parser's message
};

// Leading blanks before a field and a leading '+' are accepted, and one-digit fields are
// zero-padded on output, but a trailing blank is not. A fifth year digit fails as an invalid
// character, while a third day digit fails as trailing input. Out of range covers month 0 or 13,
// day 0, days past a month's end, 29 February in a non-leap year and years too large, including
// one that overflows.
TEST(ParseDate, AcceptedFormsAndExactMessages) {
  const ParseCase cases[] = {
      {"2024-02-29", "2024-02-29"},
      {"2024-1-5", "2024-01-05"},
      {" 2024-01-05", "2024-01-05"},
      {"2024- 1-05", "2024-01-05"},
      {"+2024-01-05", "2024-01-05"},
      {"0001-01-01", "0001-01-01"},
      {"2024/03/05", "input contains invalid characters"},
      {"abcd-01-01", "input contains invalid characters"},
      {"2024-x1-01", "input contains invalid characters"},
      {"20240-01-01", "input contains invalid characters"},
      {"", "premature end of input"},
      {"2024", "premature end of input"},
      {"2024-03", "premature end of input"},
      {"2024-03-", "premature end of input"},
      {"2024-03-05x", "trailing input"},
      {"2024-03-05 ", "trailing input"},
      {"2024-03-005", "trailing input"},
      {"2024-13-05", "input is out of range"},
      {"2023-02-29", "input is out of range"},
      {"2023-02-30", "input is out of range"},
      {"2024-00-10", "input is out of range"},
      {"2024-04-31", "input is out of range"},
      {"2024-04-00", "input is out of range"},
      {"+999999-01-01", "input is out of range"},
      {"+99999999999999999999-01-01", "input is out of range"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_date(c.text);
    // On success the day number is formatted back, so both outcomes compare as strings; the input
    // is printed in quotes so stray blanks show.
    EXPECT_EQ(parsed ? format_date(*parsed) : parsed.error(), c.result) << '"' << c.text << '"';
  }
}

// Day numbers count from 1970-01-01 as 0, so adding n moves n days. 1900 is not a leap year
// (divisible by 100, not 400) but 2000 is. Years past 9999 get a '+' and five digits, year 0
// exists, and earlier years print with '-' and four digits.
TEST(FormatDate, DayArithmeticAcrossLeapDaysAndCenturies) {
  EXPECT_EQ(format_date(days_from_civil(2024, 2, 26) + 28), "2024-03-25");
  EXPECT_EQ(format_date(days_from_civil(1900, 2, 28) + 1), "1900-03-01");
  EXPECT_EQ(format_date(days_from_civil(2000, 2, 28) + 1), "2000-02-29");
  EXPECT_EQ(format_date(days_from_civil(9999, 12, 31) + 1), "+10000-01-01");
  EXPECT_EQ(format_date(days_from_civil(1, 1, 1) - 1), "0000-12-31");
  EXPECT_EQ(format_date(days_from_civil(-1, 3, 1)), "-0001-03-01");
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
}

}  // namespace
}  // namespace lgv::db
