// A console reporter that also keeps each benchmark's real time by name ("BM_x" or "BM_x/10000"; the
// median when repetitions ran), so a benchmark can print its ratios against baselines of the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lgv::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Iteration || median)
        times_[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] =
            r.GetAdjustedRealTime();
    }
  }

  // ours ÷ baseline, when both ran and the baseline took any time.
  std::optional<double> ratio(const std::string& ours, const std::string& baseline) const {
    const auto a = times_.find(ours), b = times_.find(baseline);
    if (a == times_.end() || b == times_.end() || b->second == 0) return std::nullopt;
    return a->second / b->second;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace lgv::bench
