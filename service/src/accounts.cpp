/*
 * Implements account registration, password sign-in and bearer-token checks on top of a Store.
 * Each handler first validates its body fields through text_field and email_field, each failure a
 * 400 with a message, and only then reads the store, where a failed read becomes a 500 rather than
 * "not found". Sign-in asks the SignInLimiter before any password work, verifies against a dummy
 * hash when the email is unknown, rehashes a stored hash that hash_needs_upgrade flags, and stores
 * only the hash of the token it issues. authenticate goes the other way, hashing the presented
 * token and looking up its user as of now.
 */
#include "accounts.h"

#include <chrono>

#include "base/try.hpp"
#include "text.h"
#include "tokens.h"

namespace lgv::service {

namespace {

using nlohmann::json;

// Length limits as counted by text::length; the password is checked untrimmed, the name and email
// after trimming.
constexpr std::size_t kMaxPassword = 1024;
constexpr std::size_t kMaxName = 200;
constexpr std::size_t kMaxEmail = 254;

// Seconds since the epoch, used both to stamp issued tokens and as "now" when looking one up.
std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A missing key and an explicit null both give "<label> is required"; any other non-string gives
// "must be text". The text is returned as sent, untrimmed.
Result<std::string> text_field(const json& body, const char* key, const char* label) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return fail(400, std::string(label) + " is required");
  if (!it->is_string()) return fail(400, std::string(label) + " must be text");
  return it->get<std::string>();
}

bool plausible_email(const std::string& e) {
  auto at = e.find('@');
  if (at == std::string::npos || at == 0 || at != e.rfind('@')) return false;
  auto domain = e.substr(at + 1);
  auto dot = domain.find('.');
  if (domain.empty() || dot == std::string::npos || dot == 0 || domain.back() == '.') return false;
  // Bytes up to and including space (tab, newline and so on) and DEL are refused anywhere; as
  // unsigned char, UTF-8 bytes of 0x80 and above pass.
  for (unsigned char c : e)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

Result<std::string> email_field(const json& body) {
  LGV_ASSIGN_OR_RETURN(auto email, text_field(body, "email", "Email"));
  std::string e = text::trim(email);
  // A whitespace-only email reads as missing, not as invalid.
  if (e.empty()) return fail(400, "Email is required");
  if (text::length(e) > kMaxEmail || !plausible_email(e)) return fail(400, "Enter a valid email address");
  return e;
}

}  // namespace

Accounts::Accounts(Store& store, const Config& config)
    : store_(store),
      cost_(config.fast_hash ? HashCost::fast : HashCost::interactive),
      token_lifetime_(config.token_lifetime),
      limiter_(config.sign_in) {
  // Hashed once at the configured cost; if hashing fails the dummy stays empty and login skips the
  // dummy check.
  dummy_hash_ = hash_password("lingvale-timing-equaliser", cost_).value_or("");
}

json Accounts::profile(const User& u) {
  return {{"id", u.id},
          {"email", u.email},
          {"name", u.name},
          {"is_verified", u.is_verified},
          {"created_at", u.created_at}};
}

Result<json> Accounts::register_user(const json& body) {
  LGV_ASSIGN_OR_RETURN(auto email, email_field(body));
  LGV_ASSIGN_OR_RETURN(auto password, text_field(body, "password", "Password"));
  LGV_ASSIGN_OR_RETURN(auto name, text_field(body, "name", "Name"));
  std::string clean_name = text::trim(name);
  if (clean_name.empty()) return fail(400, "Name is required");
  if (text::length(clean_name) > kMaxName) return fail(400, "Name is too long");
  if (text::length(password) < 8) return fail(400, "Password must be at least 8 characters");
  if (text::length(password) > kMaxPassword) return fail(400, "Password is too long");
  // The lookup result has two levels: failure of the read is a 500, a user found is a 409.
  auto existing = store_.user_by_email(email);
  if (!existing) return fail(500, "Could not create the account");
  if (*existing) return fail(409, "An account with this email already exists");

  auto hash = hash_password(password, cost_);
  if (!hash) return fail(500, "Could not store the password");
  auto user = store_.insert_user(email, clean_name, *hash);
  if (!user) {
    // The insert can still report a taken email if another registration lands between the lookup
    // and the insert; both paths give the same 409.
    if (user.error() == InsertUserError::email_taken)
      return fail(409, "An account with this email already exists");
    return fail(500, "Could not create the account");
  }
  return profile(*user);
}

Result<json> Accounts::login(const json& body, const std::string& address) {
  LGV_ASSIGN_OR_RETURN(auto email, email_field(body));
  LGV_ASSIGN_OR_RETURN(auto password, text_field(body, "password", "Password"));
  if (password.empty()) return fail(400, "Password is required");

  auto now = SignInLimiter::Clock::now();
  // The limiter is asked before the store or any hashing. The wait is rounded up in units of 60: a
  // count of 60 gives "1 minute.", 61 gives "2 minutes.".
  if (auto wait = limiter_.begin_attempt(email, address, now)) {
    auto minutes = (wait->count() + 59) / 60;
    return fail(429, "Too many failed sign-in attempts. Try again in " + std::to_string(minutes) +
                         (minutes == 1 ? " minute." : " minutes."));
  }

  auto found = store_.user_by_email(email);
  if (!found) return fail(500, "Could not sign in");
  auto& user = *found;
  bool ok = false;
  if (user) {
    // An over-long password fails without running verification.
    ok = text::length(password) <= kMaxPassword && verify_password(user->password_hash, password);
  } else if (!dummy_hash_.empty()) {
    verify_password(dummy_hash_, password);
  }
  // An unknown email and a wrong password get the same 401.
  if (!ok) return fail(401, "Incorrect email or password");
  limiter_.record_success(email, address, now);
  // Only reached after a successful verification, so the rehash uses a password known to be right.
  if (hash_needs_upgrade(user->password_hash, cost_)) {
    // A failed upgrade keeps the older hash, which still verifies; the next sign-in tries again.
    if (auto upgraded = hash_password(password, cost_)) (void)store_.set_password_hash(user->id, *upgraded);
  }

  auto token = make_token();
  auto issued = unix_now();
  // token_lifetime_ is in hours: 24 h gives expires = issued + 86400 and expires_in 86400.
  auto expires = issued + std::chrono::duration_cast<std::chrono::seconds>(token_lifetime_).count();
  // Only the token's hash is stored; the plain token appears once, in this reply.
  if (!store_.insert_token(token.hash, user->id, issued, expires)) return fail(500, "Could not sign in");
  return json{{"access_token", token.token},
              {"token_type", "bearer"},
              {"expires_in", expires - issued},
              {"user", profile(*user)}};
}

Result<User> Accounts::authenticate(const std::string& authorization) {
  if (authorization.empty()) return fail(401, "Not authenticated");
  constexpr std::string_view kScheme = "bearer ";
  // The scheme is matched case-insensitively and must be followed by at least one character:
  // "Bearer abc" gives token "abc", while "Bearer " alone is "Not authenticated".
  if (authorization.size() <= kScheme.size() ||
      text::lower(authorization.substr(0, kScheme.size())) != kScheme)
    return fail(401, "Not authenticated");
  std::string token = text::trim(authorization.substr(kScheme.size()));
  // Tokens over 200 characters are refused before any store lookup.
  if (token.empty() || token.size() > 200) return fail(401, "Invalid or expired token");
  auto user_id = store_.user_for_token(token_hash(token), unix_now());
  if (!user_id) return fail(500, "Could not check the token");
  // An outer failure is a store error (500); an empty inner value means no live token (401). The
  // same split follows for the user, so a token whose user is gone reads as invalid.
  if (!*user_id) return fail(401, "Invalid or expired token");
  auto user = store_.user_by_id(**user_id);
  if (!user) return fail(500, "Could not check the token");
  if (!*user) return fail(401, "Invalid or expired token");
  return std::move(**user);
}

}  // namespace lgv::service
