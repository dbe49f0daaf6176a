/*
 * Decodes UTF-8 one sequence at a time. sequence_at classifies a sequence by its lead byte and
 * checks its continuation bytes. valid_prefix walks sequences up to the first ill-formed one. The
 * three public functions start from that index: the validity check compares it with the size, the
 * fault text describes the sequence there, and the lossy copy repairs from there on.
 */
#include "base/utf8.hpp"

#include <cstddef>
#include <cstdint>

namespace lgv {
namespace {

struct Sequence {
  std::size_t length = 0;  // bytes of a well-formed sequence; 0 when ill-formed
  std::size_t bad = 0;     // when ill-formed: bytes of the maximal invalid part (at least 1)
  bool cut_off = false;    // when ill-formed: the text ended inside the sequence
};

Sequence sequence_at(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b0 = at(i);
  if (b0 < 0x80) return {1, 0, false};
  std::size_t need = 0;
  // lo and hi bound only the second byte: E0 needs A0–BF (no overlong forms), ED 80–9F (no
  // surrogates), F0 90–BF and F4 80–8F (nothing past U+10FFFF).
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
    // Bytes 80–C1 and F5–FF never start a sequence; each is one bad byte.
    return {0, 1, false};
  }
  for (std::size_t k = 1; k <= need; ++k) {
    // The text ended inside the sequence: bad counts the lead and the continuations seen, e.g. a
    // trailing E4 B8 gives k = 2.
    if (i + k >= s.size()) return {0, k, true};
    const std::uint8_t b = at(i + k);
    const bool ok = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
    // bad excludes the failing byte, e.g. E4 41 gives 1, so 41 is checked again as its own
    // character.
    if (!ok) return {0, k, false};
  }
  return {need + 1, 0, false};
}

// Index of the first ill-formed sequence, or the text's size.
std::size_t valid_prefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // ASCII bytes skip the call to sequence_at.
    if (static_cast<std::uint8_t>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const Sequence seq = sequence_at(s, i);
    if (seq.length == 0) return i;
    i += seq.length;
  }
  return i;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  return valid_prefix(bytes) == bytes.size();
}

std::optional<std::string> first_utf8_fault(std::string_view bytes) {
  const std::size_t at = valid_prefix(bytes);
  if (at == bytes.size()) return std::nullopt;
  const Sequence seq = sequence_at(bytes, at);
  if (seq.cut_off) return "incomplete utf-8 byte sequence from index " + std::to_string(at);
  return "invalid utf-8 sequence of " + std::to_string(seq.bad) + " bytes from index " + std::to_string(at);
}

std::string utf8_lossy(std::string_view bytes) {
  std::size_t i = valid_prefix(bytes);
  // Valid input is copied as it is without a second scan.
  if (i == bytes.size()) return std::string(bytes);
  std::string out;
  // Each replacement is three bytes where the bad part may be one, so a little headroom is
  // reserved.
  out.reserve(bytes.size() + 8);
  out.append(bytes.substr(0, i));
  while (i < bytes.size()) {
    const Sequence seq = sequence_at(bytes, i);
    if (seq.length == 0) {
      out += "\xEF\xBF\xBD";
      // bad is at least 1, so the loop always moves forward.
      i += seq.bad;
    } else {
      out.append(bytes.substr(i, seq.length));
      i += seq.length;
    }
  }
  return out;
}

}  // namespace lgv
