/*
 * Keeps a deque of attempt times, oldest first, for each lowercased e-mail and each client
 * address, all under one mutex. Entries older than the window are dropped only when their key is
 * next checked.
 */
#include "rate_limit.h"

#include <algorithm>

#include "text.h"

namespace lgv::service {

// Relies on times being appended in order, so expired ones are always at the front.
void SignInLimiter::prune(Times& t, Clock::time_point now) const {
  while (!t.empty() && now - t.front() >= limits_.window) t.pop_front();
}

std::optional<std::chrono::seconds> SignInLimiter::wait_for(Times& t, int max, Clock::time_point now) const {
  prune(t, now);
  if (static_cast<int>(t.size()) < max) return std::nullopt;
  // Locked until the oldest failure that keeps the count at the limit leaves the window.
  auto until = t[t.size() - static_cast<std::size_t>(max)] + limits_.window;
  auto left = std::chrono::ceil<std::chrono::seconds>(until - now);
  // Rounded up and at least one second, so a locked caller never sees a zero wait.
  return left.count() < 1 ? std::chrono::seconds(1) : left;
}

std::optional<std::chrono::seconds> SignInLimiter::begin_attempt(const std::string& email,
                                                                 const std::string& address,
                                                                 Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto& e = by_email_[text::lower(email)];
  auto& a = by_address_[address];
  auto we = wait_for(e, limits_.max_failures_per_email, now);
  auto wa = wait_for(a, limits_.max_failures_per_address, now);
  if (we && wa) return std::max(*we, *wa);
  if (we || wa) return we ? we : wa;
  e.push_back(now);
  a.push_back(now);
  // Keep the tables from growing without bound under a spray of made-up addresses.
  if (by_email_.size() > 50000) {
    for (auto it = by_email_.begin(); it != by_email_.end();) {
      prune(it->second, now);
      it = it->second.empty() ? by_email_.erase(it) : std::next(it);
    }
  }
  return std::nullopt;
}

void SignInLimiter::record_success(const std::string& email, const std::string& address,
                                   Clock::time_point now) {
  std::lock_guard lock(mutex_);
  by_email_.erase(text::lower(email));
  auto it = by_address_.find(address);
  if (it == by_address_.end()) return;
  auto& a = it->second;
  // Removes the newest entry equal to now, so the caller must pass the same time point it gave
  // begin_attempt; with no such entry nothing changes.
  auto mine = std::find(a.rbegin(), a.rend(), now);
  if (mine != a.rend()) a.erase(std::next(mine).base());
}

}  // namespace lgv::service
