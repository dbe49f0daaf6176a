/*
 * Turns the command line into a Config: defaults for the two folders are filled in first, then
 * arguments are read left to right, each option that takes a value consuming the next argument. A
 * repeated option overrides the earlier one, except --allow-origin, which appends to the built-in
 * origins. Checks involving two options run only after the loop, so their order on the command
 * line does not matter.
 */
#include "options.h"

#include <unistd.h>
#include <cstdlib>

namespace lgv::service {

std::filesystem::path default_data_dir() {
  // An empty variable counts as unset; with neither set, the folder is relative and resolves
  // against the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "lingvale-service";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "lingvale-service";
  return std::filesystem::path("lingvale-service-data");
}

std::filesystem::path default_reference_dir() {
  std::error_code ec;
  // /proc/self/exe exists on Linux; if it cannot be read, the relative folder "data" is used.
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
std::expected<long, std::string> whole_number(const char* option, const std::string& v, long low, long high) {
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  // v.empty() is tested because strtol on an empty text returns 0 with end at the terminator,
  // which would pass the other checks for a range including 0. A value too large for long comes
  // back as LONG_MAX and fails the high bound.
  if (v.empty() || *end != '\0' || n < low || n > high)
    return std::unexpected(std::string(option) + " needs a number from " + std::to_string(low) + " to " +
                           std::to_string(high) + ", not \"" + v + "\"");
  return n;
}

}  // namespace

std::expected<Parsed, std::string> parse_options(int argc, char** argv) {
  Parsed parsed;
  Config& c = parsed.config;
  c.data_dir = default_data_dir();
  c.reference_dir = default_reference_dir();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Advances i past the value, so the loop does not read it as an option; the next argument is
    // taken even if it starts with "--".
    auto value = [&](const char* name) -> std::expected<std::string, std::string> {
      if (i + 1 >= argc) return std::unexpected(std::string("missing value after ") + name);
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      // Returns at once; arguments after --help are not checked.
      parsed.outcome = ParseOutcome::help;
      return parsed;
    } else if (arg == "--host") {
      auto v = value("--host");
      if (!v) return std::unexpected(v.error());
      c.host = *v;
    } else if (arg == "--port") {
      auto v = value("--port");
      if (!v) return std::unexpected(v.error());
      char* end = nullptr;
      // Same checks as whole_number, with a range starting at 0, where 0 asks for a free port.
      long p = std::strtol(v->c_str(), &end, 10);
      if (v->empty() || *end != '\0' || p < 0 || p > 65535)
        return std::unexpected("--port needs a number from 0 to 65535, not \"" + *v + "\"");
      c.port = static_cast<int>(p);
    } else if (arg == "--data") {
      auto v = value("--data");
      if (!v) return std::unexpected(v.error());
      c.data_dir = *v;
    } else if (arg == "--reference") {
      auto v = value("--reference");
      if (!v) return std::unexpected(v.error());
      c.reference_dir = *v;
    } else if (arg == "--cert") {
      auto v = value("--cert");
      if (!v) return std::unexpected(v.error());
      c.cert_file = *v;
    } else if (arg == "--key") {
      auto v = value("--key");
      if (!v) return std::unexpected(v.error());
      c.key_file = *v;
    } else if (arg == "--allow-origin") {
      auto v = value("--allow-origin");
      if (!v) return std::unexpected(v.error());
      c.allowed_origins.push_back(*v);
    } else if (arg == "--head-timeout" || arg == "--idle-timeout" || arg == "--max-connections-per-client") {
      auto v = value(arg.c_str());
      if (!v) return std::unexpected(v.error());
      // Timeouts take 1 to 3600 seconds and the connection cap 1 to 100000. The seconds go into
      // Config's millisecond fields, so 10 becomes 10000 ms.
      auto n = arg == "--max-connections-per-client" ? whole_number(arg.c_str(), *v, 1, 100000)
                                                     : whole_number(arg.c_str(), *v, 1, 3600);
      if (!n) return std::unexpected(n.error());
      if (arg == "--head-timeout") c.head_timeout = std::chrono::seconds(*n);
      if (arg == "--idle-timeout") c.idle_timeout = std::chrono::seconds(*n);
      if (arg == "--max-connections-per-client") c.max_connections_per_client = static_cast<int>(*n);
    } else if (arg == "--verify") {
      auto v = value("--verify");
      if (!v) return std::unexpected(v.error());
      // Only recorded here; main sees it and exits after marking the account.
      c.verify_email = *v;
    } else if (arg == "--quiet") {
      c.quiet = true;
    } else if (arg == "--insecure-fast-hash") {
      c.fast_hash = true;
    } else if (arg == "--test-controls") {
      c.test_controls = true;
    } else {
      return std::unexpected("unknown option " + arg + " (see --help)");
    }
  }
  // Giving exactly one of the two is an error; giving neither means plain HTTP.
  if (c.cert_file.has_value() != c.key_file.has_value())
    return std::unexpected(std::string("--cert and --key must be given together"));
  if (!c.cert_file && !is_loopback_host(c.host))
    return std::unexpected("plain HTTP is served on loopback only; give --cert and --key to listen on " +
                           c.host);
  return parsed;
}

}  // namespace lgv::service
