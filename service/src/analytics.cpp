/*
 * Builds one user's practice summary from Store counts. It works out the last six calendar months
 * in UTC ending with the current one, reads seven counts, and fails the whole summary if any read
 * fails. The counts become JSON with a zero-filled monthly trend and each top formula's share, in
 * percent, of diagnoses that have a formula. month_of yields the same "YYYY-MM" keys that the
 * trend months use.
 */
#include "analytics.h"

#include <cmath>
#include <ctime>
#include <map>

namespace lgv::service {

using nlohmann::json;

namespace {
constexpr int kTrendMonths = 6;
constexpr int kTopFormulas = 5;
constexpr int kTopSyndromes = 8;

// The month is zero-padded to two digits: month 3 gives "-03", month 11 gives "-11".
std::string month_text(int year, int month) {
  std::string m = std::to_string(month);
  return std::to_string(year) + "-" + (m.size() < 2 ? "0" + m : m);
}
}  // namespace

std::string month_of(std::chrono::system_clock::time_point t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  return month_text(tm.tm_year + 1900, tm.tm_mon + 1);
}

Result<json> analytics_summary(Store& store, std::int64_t user_id,
                               std::chrono::system_clock::time_point now) {
  std::time_t tt = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  int year = tm.tm_year + 1900, month = tm.tm_mon + 1;
  std::vector<std::string> months;
  // Months are listed oldest first, so front() is five months back and back() is the current
  // month. Wrapping example: with the current month 2, i = 5 gives m = -3, which becomes 9 of the
  // previous year, giving 9, 10, 11, 12, 1, 2.
  for (int i = kTrendMonths - 1; i >= 0; --i) {
    int m = month - i, y = year;
    while (m <= 0) {
      m += 12;
      --y;
    }
    months.push_back(month_text(y, m));
  }
  // The oldest month of the window is passed in, and the current month is passed for this_month.
  auto monthly = store.monthly_counts(user_id, months.front());
  auto with_formula = store.diagnoses_with_formula(user_id);
  auto top_formulas = store.top_formulas(user_id, kTopFormulas);
  auto top_patterns = store.top_patterns(user_id, kTopSyndromes);
  auto total = store.diagnosis_count(user_id, std::nullopt);
  auto this_month = store.diagnosis_count(user_id, months.back());
  auto patients = store.distinct_patients(user_id);
  // A count that could not be read is never shown as a zero.
  if (!monthly || !with_formula || !top_formulas || !top_patterns || !total || !this_month || !patients)
    return fail(500, "Could not read the diagnosis log");

  std::map<std::string, std::int64_t> counts;
  for (const auto& mc : *monthly) counts[mc.month] = mc.count;
  json trend = json::array();
  // counts[m] inserts zero for a month with no row, so every one of the six months appears in the
  // trend.
  for (const auto& m : months) trend.push_back({{"month", m}, {"visits", counts[m]}});

  json formulas = json::array();
  for (const auto& f : *top_formulas) {
    // A share to one decimal: 3 of 7 gives round(428.57) / 10 = 42.9. With no diagnoses that have
    // a formula, the share is 0.0 rather than a division by zero.
    double pct =
        *with_formula > 0
            ? std::round(static_cast<double>(f.count) * 1000.0 / static_cast<double>(*with_formula)) / 10.0
            : 0.0;
    formulas.push_back({{"name", f.name}, {"count", f.count}, {"percentage", pct}});
  }
  json syndromes = json::array();
  for (const auto& s : *top_patterns) syndromes.push_back({{"name", s.name}, {"count", s.count}});

  return json{{"total_visits", *total},   {"this_month_visits", *this_month}, {"total_patients", *patients},
              {"top_formulas", formulas}, {"top_syndromes", syndromes},       {"monthly_trend", trend}};
}

}  // namespace lgv::service
