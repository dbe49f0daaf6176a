// The session schedule of a new plan, computed without a database.
#include <gtest/gtest.h>

#include "db/schedule.hpp"

namespace lgv::db {
namespace {

// Checks the pure schedule builder, which turns a start day, a length in weeks, an acupuncture
// cadence and a herb refill interval into session days and an end day. It also covers the clamping
// of out-of-range inputs, the plan-size limits with their error texts, and json_present, which
// decides whether a formula is given. The build helper fails the test if the builder refuses its
// input, and it returns an empty Schedule so the checks that follow still run. texts formats days
// back to text so that mismatches print readably.
std::vector<std::string> texts(const std::vector<DayNumber>& days) {
  std::vector<std::string> out;
  for (DayNumber d : days) out.push_back(format_date(d));
  return out;
}

// Dies on a start text that does not parse, because parse_date's result is dereferenced without a
// check.
Schedule build(const char* start, std::int32_t weeks, std::int32_t cadence, std::int32_t herb_days,
               bool herbs) {
  auto s = build_schedule({.start = *parse_date(start),
                           .weeks = weeks,
                           .acupuncture_cadence = cadence,
                           .herb_cadence_days = herb_days,
                           .herb_refills = herbs});
  EXPECT_TRUE(s.has_value()) << s.error().message;
  return s ? *s : Schedule{};
}

TEST(Schedule, FourWeeksThreeTimesAWeekAcrossTheLeapDay) {
  // Cadence 3 places sessions at days 0, 2 and 4 of each week. Four weeks give 12 sessions, and
  // the end day is start plus 28. Refills every 7 days fall on days 0, 7, 14 and 21, and the end
  // day itself gets none.
  const Schedule s = build("2024-02-26", 4, 3, 7, true);
  EXPECT_EQ(format_date(s.end), "2024-03-25");
  EXPECT_EQ(texts(s.acupuncture),
            (std::vector<std::string>{"2024-02-26", "2024-02-28", "2024-03-01", "2024-03-04", "2024-03-06",
                                      "2024-03-08", "2024-03-11", "2024-03-13", "2024-03-15", "2024-03-18",
                                      "2024-03-20", "2024-03-22"}));
  EXPECT_EQ(texts(s.herb_refills),
            (std::vector<std::string>{"2024-02-26", "2024-03-04", "2024-03-11", "2024-03-18"}));
}

TEST(Schedule, TwoWeeksTwiceAWeek) {
  // Cadence 2 uses days 0 and 3 of each week. Two weeks give 4 sessions and 2 refills, and the
  // plan ends at start plus 14.
  const Schedule s = build("2024-01-01", 2, 2, 7, true);
  EXPECT_EQ(format_date(s.end), "2024-01-15");
  EXPECT_EQ(texts(s.acupuncture),
            (std::vector<std::string>{"2024-01-01", "2024-01-04", "2024-01-08", "2024-01-11"}));
  EXPECT_EQ(texts(s.herb_refills), (std::vector<std::string>{"2024-01-01", "2024-01-08"}));
}

struct OffsetCase {
  std::int32_t cadence;
  std::vector<std::int64_t> offsets;
};

TEST(Schedule, DayOffsetsPerCadence) {
  // Cadences 1 to 3 use fixed spreads within a week, and anything below 1 falls back to the
  // twice-a-week spread. From 4 upward the offsets are simply 0 to cadence minus 1, so cadence 8
  // reaches day 7, the first day of the next week. The second argument, 1000 here, is large enough
  // that no offset is cut off.
  const OffsetCase cases[] = {
      {1, {0}},     {2, {0, 3}},       {3, {0, 2, 4}},       {0, {0, 3}},
      {-4, {0, 3}}, {4, {0, 1, 2, 3}}, {5, {0, 1, 2, 3, 4}}, {8, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(acupuncture_day_offsets(c.cadence, 1000), c.offsets) << "cadence " << c.cadence;
  }
  // Never past the plan's end, however large the cadence.
  EXPECT_EQ(acupuncture_day_offsets(2'000'000'000, 7).size(), 7u);
}

struct CountCase {
  const char* name;
  std::int32_t weeks, cadence, herb_days;
  bool herbs;
  std::size_t acupuncture, refills;
  const char* end;
};

// Weeks below 1 count as one week, and herb intervals below 1 count as daily. With cadence 8, each
// week's offset 7 lands on the next week's day 0. That day appears twice, except in the last week,
// where offset 7 is the end day and is dropped: 2 × 8 − 1 = 15 sessions for two weeks, and 52 × 8
// − 1 for a year.
TEST(Schedule, ClampsAndCounts) {
  const CountCase cases[] = {
      {"weeks_zero_is_one_week", 0, 2, 7, false, 2, 0, "2024-01-08"},
      {"weeks_negative_is_one_week", -3, 1, 7, false, 1, 0, "2024-01-08"},
      {"cadence_5_two_weeks", 2, 5, 7, false, 10, 0, "2024-01-15"},
      {"cadence_8_two_weeks_doubles_day_7", 2, 8, 7, false, 15, 0, "2024-01-15"},
      {"herb_days_zero_is_daily", 2, 2, 0, true, 4, 14, "2024-01-15"},
      {"herb_days_negative_is_daily", 1, 2, -9, true, 2, 7, "2024-01-08"},
      {"no_formula_no_refills", 2, 2, 1, false, 4, 0, "2024-01-15"},
      {"cadence_8_a_year", 52, 8, 7, true, 52 * 8 - 1, 52, "2024-12-30"},
  };
  for (const auto& c : cases) {
    const Schedule s = build("2024-01-01", c.weeks, c.cadence, c.herb_days, c.herbs);
    EXPECT_EQ(s.acupuncture.size(), c.acupuncture) << c.name;
    EXPECT_EQ(s.herb_refills.size(), c.refills) << c.name;
    EXPECT_EQ(format_date(s.end), c.end) << c.name;
  }
  // Day 7 is counted twice, once as week 0's offset 7 and once as week 1's offset 0. The end day
  // is never a session.
  const Schedule eight = build("2024-01-01", 2, 8, 7, false);
  EXPECT_EQ(std::count(eight.acupuncture.begin(), eight.acupuncture.end(), *parse_date("2024-01-08")), 2);
  EXPECT_EQ(std::count(eight.acupuncture.begin(), eight.acupuncture.end(), eight.end), 0);
}

struct LimitCase {
  const char* name;
  const char* start;
  std::int32_t weeks, cadence, herb_days;
  const char* message;
};

TEST(Schedule, RefusesPlansBeyondOurBounds) {
  // The session limit counts refills too. In huge_cadence, week k contributes the 3640 − 7k days
  // left before the end, which sums to 948220 over 520 weeks. Adding 520 weekly refills gives
  // 948740. Within the bounds, 520 weeks at cadence 7 with daily herbs comes to 3640 sessions plus
  // 3640 refills, which stays under 10000.
  const LimitCase cases[] = {
      {"too_many_weeks", "2024-01-01", 521, 2, 7, "a treatment plan can run at most 520 weeks, not 521"},
      {"int_max_weeks", "2024-01-01", 2147483647, 2, 7,
       "a treatment plan can run at most 520 weeks, not 2147483647"},
      {"ends_after_9999", "9999-12-01", 8, 2, 7, "a treatment plan must end by 9999-12-31"},
      {"huge_cadence", "2024-01-01", 520, 2147483647, 7,
       "a treatment plan can have at most 10000 sessions, not 948740"},
  };
  for (const auto& c : cases) {
    auto s = build_schedule({.start = *parse_date(c.start),
                             .weeks = c.weeks,
                             .acupuncture_cadence = c.cadence,
                             .herb_cadence_days = c.herb_days,
                             .herb_refills = true});
    ASSERT_FALSE(s.has_value()) << c.name;
    EXPECT_EQ(s.error().kind, DbErrorKind::plan_limit) << c.name;
    EXPECT_EQ(s.error().message, c.message) << c.name;
  }
  // The largest plans inside the bounds still build.
  EXPECT_EQ(build("2024-01-01", 520, 7, 1, true).herb_refills.size(), 3640u);
  // A plan may end exactly on the last accepted day. One week more from 9999-12-01, as in
  // ends_after_9999, is refused.
  EXPECT_EQ(format_date(build("9999-12-24", 1, 2, 7, true).end), "9999-12-31");
}

TEST(JsonPresent, OnlyEmptyBlankAndNullAreAbsent) {
  // Text is absent when it is missing, or when it is empty or "null" after spaces, including the
  // non-ASCII spaces shown, are trimmed from both ends. The match is case-sensitive, so "NULL"
  // counts as present, and so do empty JSON containers and a partial word such as "nul".
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {std::nullopt, false},
      {"", false},
      {"   \t\n", false},
      {"null", false},
      {"  null ", false},
      {"\xe3\x80\x80null\xc2\xa0", false},  // ideographic / no-break space
      {"NULL", true},
      {"{}", true},
      {"[]", true},
      {"nul", true},
      {"{\"herbs\":[]}", true},
  };
  for (const auto& [text, present] : cases) {
    EXPECT_EQ(json_present(text), present) << text.value_or("<absent>");
  }
}

}  // namespace
}  // namespace lgv::db
