/*
 * Makes version-4 identifiers from the kernel's random bytes, and UTC time stamps in RFC 3339 text
 * whose date part comes from the shared date formatter.
 */
#include "db/ids.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db/dates.hpp"

namespace lgv::db {

namespace {

[[noreturn]] void random_source_failed(int err) {
  std::fprintf(stderr, "fatal: cannot read the system random source: %s\n", std::strerror(err));
  std::abort();
}

}  // namespace

std::string format_record_id(std::array<std::uint8_t, 16> b) {
  // Forces the version nibble to 4 and the top two bits of byte 8 to binary 10, so six of the 128
  // bits are fixed whatever the input.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[b[i] >> 4]);
    out.push_back(kHex[b[i] & 0x0F]);
  }
  return out;
}

std::string new_record_id() {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    // getrandom may return fewer bytes than asked, so the loop resumes where it stopped; an
    // interrupted call is retried and any other failure aborts.
    ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      random_source_failed(errno);
    }
    got += static_cast<std::size_t>(n);
  }
  return format_record_id(bytes);
}

std::string format_timestamp(std::chrono::sys_time<std::chrono::nanoseconds> t) {
  using namespace std::chrono;
  // Flooring, not truncation, keeps the time of day non-negative for instants before 1970.
  const auto day = floor<days>(t);
  const auto since_midnight = t - day;
  const auto secs = floor<seconds>(since_midnight);
  const long long nanos = (since_midnight - secs).count();
  const long long s = secs.count();

  std::string out = format_date(day);
  char buf[32];
  std::snprintf(buf, sizeof buf, "T%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
  out += buf;
  if (nanos != 0) {
    // Example: 1.5 s after the epoch leaves 500000000 nanoseconds, a multiple of 1000000, giving
    // "1970-01-01T00:00:01.500+00:00".
    if (nanos % 1'000'000 == 0) {
      std::snprintf(buf, sizeof buf, ".%03lld", nanos / 1'000'000);
    } else if (nanos % 1'000 == 0) {
      std::snprintf(buf, sizeof buf, ".%06lld", nanos / 1'000);
    } else {
      std::snprintf(buf, sizeof buf, ".%09lld", nanos);
    }
    out += buf;
  }
  out += "+00:00";
  return out;
}

std::string now_timestamp() {
  return format_timestamp(
      std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now()));
}

}  // namespace lgv::db
