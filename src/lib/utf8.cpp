/*
 * Validates and repairs UTF-8 by walking the text one sequence at a time with sequence_length.
 * Validation stops at the first ill-formed sequence. Repair replaces each maximal ill-formed
 * prefix with one U+FFFD and copies everything else unchanged.
 */
#include "lib/utf8.hpp"

#include <cstddef>
#include <cstdint>

namespace lgv {
namespace {

// Length of the well-formed sequence starting at `i`, or 0 when it is ill-formed; `bad` then
// holds how many bytes form the maximal invalid prefix (at least 1).
std::size_t sequence_length(std::string_view s, std::size_t i, std::size_t& bad) {
  const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b0 = at(i);
  bad = 1;
  if (b0 < 0x80) return 1;
  std::size_t need = 0;
  // The narrowed range for the second byte rejects overlong forms after E0 and F0, surrogates
  // after ED, and values past U+10FFFF after F4.
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 == 0xE0) {
    need = 2, lo = 0xA0;
  } else if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) {
    need = 2;
  } else if (b0 == 0xED) {
    need = 2, hi = 0x9F;
  } else if (b0 == 0xF0) {
    need = 3, lo = 0x90;
  } else if (b0 >= 0xF1 && b0 <= 0xF3) {
    need = 3;
  } else if (b0 == 0xF4) {
    need = 3, hi = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return 0;
    const std::uint8_t b = at(i + k);
    const bool ok = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
    if (!ok) return 0;
    // A broken or truncated sequence counts every valid byte before the break as part of the
    // invalid prefix: bytes E2 82 at the end of the text give bad = 2, hence one U+FFFD for both.
    bad = k + 1;
  }
  return need + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0, bad = 0;
  while (i < bytes.size()) {
    if (static_cast<std::uint8_t>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = sequence_length(bytes, i, bad);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Valid input is returned as a copy without a second pass; the reserve leaves headroom because
// each replacement takes three bytes where the bad prefix may have taken one.
std::string utf8_lossy(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  std::size_t i = 0, bad = 0;
  while (i < bytes.size()) {
    const std::size_t n = sequence_length(bytes, i, bad);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      i += bad;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace lgv
