#pragma once
// Registration, sign-in and bearer-token checks.
#include <nlohmann/json.hpp>

#include <string>

#include "error.h"
#include "options.h"
#include "password.h"
#include "rate_limit.h"
#include "store.h"

namespace lgv::service {

class Accounts {
 public:
  Accounts(Store& store, const Config& config);

  Result<nlohmann::json> register_user(const nlohmann::json& body);
  // `address` is the client's network address, for the per-address limit.
  Result<nlohmann::json> login(const nlohmann::json& body, const std::string& address);
  // Checks an Authorization header value ("Bearer <token>").
  Result<User> authenticate(const std::string& authorization);
  static nlohmann::json profile(const User& user);

 private:
  Store& store_;
  HashCost cost_;
  std::chrono::hours token_lifetime_;
  SignInLimiter limiter_;
  std::string dummy_hash_;  // verified against when the email is unknown, so timing tells nothing
};

}  // namespace lgv::service
