#pragma once
// Failed sign-ins counted per e-mail address and per client address over a sliding window.
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "options.h"

namespace lgv::service {

class SignInLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  explicit SignInLimiter(SignInLimits limits) : limits_(limits) {}

  // Counts a sign-in attempt as a failure before its password is checked, so that parallel
  // attempts cannot all pass the check before any is recorded. When the email or the address is
  // locked out nothing is counted and the answer is how long until the next attempt may be made.
  std::optional<std::chrono::seconds> begin_attempt(const std::string& email, const std::string& address,
                                                    Clock::time_point now);
  // The attempt begun at `now` succeeded: the email's failures are cleared and the attempt no
  // longer counts against the address.
  void record_success(const std::string& email, const std::string& address, Clock::time_point now);

 private:
  using Times = std::deque<Clock::time_point>;
  void prune(Times& t, Clock::time_point now) const;
  std::optional<std::chrono::seconds> wait_for(Times& t, int max, Clock::time_point now) const;

  SignInLimits limits_;
  std::mutex mutex_;
  std::unordered_map<std::string, Times> by_email_;
  std::unordered_map<std::string, Times> by_address_;
};

}  // namespace lgv::service
