#pragma once
// The service's settings, from the command line.
#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lgv::service {

struct SignInLimits {
  int max_failures_per_email = 5;
  int max_failures_per_address = 20;
  std::chrono::seconds window{15 * 60};
};

struct Config {
  std::string host = "127.0.0.1";
  int port = 8787;                      // 0 picks a free port
  std::filesystem::path data_dir;       // accounts database
  std::filesystem::path reference_dir;  // herbs.json, formulas.json, ...
  std::optional<std::filesystem::path> cert_file;
  std::optional<std::filesystem::path> key_file;
  std::vector<std::string> allowed_origins = {"lgv://localhost", "http://localhost:1420",
                                              "http://127.0.0.1:1420", "http://localhost:5173",
                                              "http://127.0.0.1:5173"};
  bool fast_hash = false;                   // cheapest Argon2id cost: for tests only
  bool test_controls = false;               // loopback-only endpoints that force error replies
  bool quiet = false;                       // no request lines on stderr
  std::optional<std::string> verify_email;  // mark this account verified, then exit
  std::size_t max_body_bytes = 1 << 20;
  // What one client may hold: the time to send a request's head on a new connection, the idle
  // time of a kept-alive connection, and open connections per client address.
  std::chrono::milliseconds head_timeout{10'000};
  std::chrono::milliseconds idle_timeout{5'000};
  int max_connections_per_client = 32;
  std::chrono::hours token_lifetime{24 * 30};
  SignInLimits sign_in;
};

enum class ParseOutcome { run, help };

struct Parsed {
  Config config;
  ParseOutcome outcome = ParseOutcome::run;
};

// Parses argv; the error is a one-line message for stderr.
std::expected<Parsed, std::string> parse_options(int argc, char** argv);
std::string usage_text();

// $XDG_DATA_HOME/lingvale-service, else ~/.local/share/lingvale-service.
std::filesystem::path default_data_dir();
// The "data" folder beside the running executable.
std::filesystem::path default_reference_dir();

bool is_loopback_host(const std::string& host);

}  // namespace lgv::service
