#include "options.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace lgv::service {

std::filesystem::path default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "lingvale-service";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "lingvale-service";
  return std::filesystem::path("lingvale-service-data");
}

std::filesystem::path default_reference_dir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::path("data");
  return exe.parent_path() / "data";
}

bool is_loopback_host(const std::string& host) {
  return host == "127.0.0.1" || host == "::1" || host == "localhost" || host.starts_with("127.");
}

std::string usage_text() {
  return "usage: lingvale-service [options]\n"
         "  --host ADDR          address to listen on (default 127.0.0.1)\n"
         "  --port N             port to listen on (default 8787; 0 picks a free one)\n"
         "  --data DIR           folder of the accounts database (default $XDG_DATA_HOME/lingvale-service)\n"
         "  --reference DIR      folder of the reference data JSON files (default: data/ beside the "
         "executable)\n"
         "  --cert FILE --key FILE  serve HTTPS with this certificate and private key (PEM)\n"
         "  --allow-origin ORIGIN   also answer cross-origin requests from ORIGIN (repeatable)\n"
         "  --head-timeout S     seconds a new connection has to send its first request head (default 10)\n"
         "  --idle-timeout S     seconds a kept-alive connection may idle before the next request (default "
         "5)\n"
         "  --max-connections-per-client N  open connections one client address may hold (default 32)\n"
         "  --verify EMAIL       mark the account EMAIL as verified and exit\n"
         "  --quiet              do not print a line per request\n"
         "  --insecure-fast-hash cheapest password-hash cost (tests only)\n"
         "  --test-controls      enable loopback-only endpoints that force error replies (tests only)\n"
         "  --help               show this text\n";
}

namespace {

// A whole number from `low` to `high`, or the message for a command-line mistake.
std::expected<long, std::string> whole_number(std::string_view option, const std::string& v, long low,
                                              long high) {
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || n < low || n > high)
    return std::unexpected(std::string(option) + " needs a number from " + std::to_string(low) + " to " +
                           std::to_string(high) + ", not \"" + v + "\"");
  return n;
}

// The options that switch something on.
using Flag = std::pair<std::string_view, bool Config::*>;
constexpr Flag kFlags[] = {
    {"--quiet", &Config::quiet},
    {"--insecure-fast-hash", &Config::fast_hash},
    {"--test-controls", &Config::test_controls},
};

// The options that take the next argument as their value: where each puts it, or why it refuses it.
using Setter = std::string (*)(Config&, std::string_view option, const std::string& v);

template <auto Member>
std::string assign(Config& c, std::string_view, const std::string& v) {
  c.*Member = v;
  return {};
}

// A whole number from `Low` to `High`, handed to `put`.
template <long Low, long High, class Put>
std::string number(std::string_view option, const std::string& v, Put put) {
  auto n = whole_number(option, v, Low, High);
  if (!n) return n.error();
  put(*n);
  return {};
}

using ValueOption = std::pair<std::string_view, Setter>;
constexpr ValueOption kValueOptions[] = {
    {"--host", assign<&Config::host>},
    {"--port",
     [](Config& c, std::string_view o, const std::string& v) {
       return number<0, 65535>(o, v, [&](long n) { c.port = static_cast<int>(n); });
     }},
    {"--data", assign<&Config::data_dir>},
    {"--reference", assign<&Config::reference_dir>},
    {"--cert", assign<&Config::cert_file>},
    {"--key", assign<&Config::key_file>},
    {"--allow-origin",
     [](Config& c, std::string_view, const std::string& v) {
       c.allowed_origins.push_back(v);
       return std::string();
     }},
    {"--head-timeout",
     [](Config& c, std::string_view o, const std::string& v) {
       return number<1, 3600>(o, v, [&](long n) { c.head_timeout = std::chrono::seconds(n); });
     }},
    {"--idle-timeout",
     [](Config& c, std::string_view o, const std::string& v) {
       return number<1, 3600>(o, v, [&](long n) { c.idle_timeout = std::chrono::seconds(n); });
     }},
    {"--max-connections-per-client",
     [](Config& c, std::string_view o, const std::string& v) {
       return number<1, 100000>(o, v, [&](long n) { c.max_connections_per_client = static_cast<int>(n); });
     }},
    {"--verify", assign<&Config::verify_email>},
};

}  // namespace

std::expected<Parsed, std::string> parse_options(int argc, char** argv) {
  Parsed parsed;
  Config& c = parsed.config;
  c.data_dir = default_data_dir();
  c.reference_dir = default_reference_dir();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      parsed.outcome = ParseOutcome::help;
      return parsed;
    }
    if (const auto* flag = std::ranges::find(kFlags, arg, &Flag::first); flag != std::ranges::end(kFlags)) {
      c.*(flag->second) = true;
      continue;
    }
    const auto* option = std::ranges::find(kValueOptions, arg, &ValueOption::first);
    if (option == std::ranges::end(kValueOptions))
      return std::unexpected("unknown option " + arg + " (see --help)");
    if (i + 1 >= argc) return std::unexpected("missing value after " + arg);
    if (std::string refused = option->second(c, option->first, argv[++i]); !refused.empty())
      return std::unexpected(refused);
  }
  if (c.cert_file.has_value() != c.key_file.has_value())
    return std::unexpected(std::string("--cert and --key must be given together"));
  if (!c.cert_file && !is_loopback_host(c.host))
    return std::unexpected("plain HTTP is served on loopback only; give --cert and --key to listen on " +
                           c.host);
  return parsed;
}

}  // namespace lgv::service
