/*
 * Implements the text helpers used for search and matching, treating text as UTF-8 bytes and
 * folding case for ASCII only. code_points cuts sequences by their lead byte alone, and has_cjk
 * and cjk_pieces build on it; length counts the bytes that are not continuation bytes instead. No
 * function keeps state between calls.
 */
#include "text.h"

#include <cctype>

namespace lgv::service::text {

namespace {
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool is_alnum(unsigned char c) {
  return std::isalnum(c) != 0;
}

// The length comes from the lead byte's high bits. A continuation byte (0x80–0xBF) or a byte of
// 0xF8 or more counts as one byte, so splitting always moves forward.
std::size_t cp_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// Only three-byte sequences are decoded, and both ranges checked lie entirely in the three-byte
// range. For example, bytes E4 B8 AD give (4<<12)|(0x38<<6)|0x2D = 0x4E2D, which is inside the
// first range.
bool is_cjk_cp(std::string_view cp) {
  if (cp.size() != 3) return false;
  unsigned char a = cp[0], b = cp[1], c = cp[2];
  unsigned v = ((a & 0x0Fu) << 12) | ((b & 0x3Fu) << 6) | (c & 0x3Fu);
  return (v >= 0x4E00 && v <= 0x9FFF) || (v >= 0x3400 && v <= 0x4DBF);
}
}  // namespace

std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && is_space(s[b])) ++b;
  while (e > b && is_space(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string fold(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    // Tabs and newlines are dropped as well, and so are underscores; bytes of 0x80 and up are kept
    // as they are.
    if (is_space(c) || c == '-' || c == '\'' || c == '.' || c == '_') continue;
    out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return out;
}

bool contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.starts_with(prefix);
}

// Each occurrence is tried in turn, and the next search starts at pos+1, so overlapping matches
// count. A side needs a boundary only when the needle is alphanumeric at that end. For example,
// with "LU1" in "LU10 LU1", the hit at 0 fails on the '0', and the hit at 5 ends at the text's end
// and succeeds.
bool contains_word(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return false;
  for (std::size_t pos = haystack.find(needle); pos != std::string_view::npos;
       pos = haystack.find(needle, pos + 1)) {
    bool left_ok = pos == 0 || !is_alnum(static_cast<unsigned char>(haystack[pos - 1])) ||
                   !is_alnum(static_cast<unsigned char>(needle.front()));
    std::size_t end = pos + needle.size();
    bool right_ok = end >= haystack.size() || !is_alnum(static_cast<unsigned char>(haystack[end])) ||
                    !is_alnum(static_cast<unsigned char>(needle.back()));
    if (left_ok && right_ok) return true;
  }
  return false;
}

// This checks the same thing as contains_word, but only on the left side.
bool contains_from_word_start(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return false;
  for (std::size_t pos = haystack.find(needle); pos != std::string_view::npos;
       pos = haystack.find(needle, pos + 1)) {
    if (pos == 0 || !is_alnum(static_cast<unsigned char>(haystack[pos - 1])) ||
        !is_alnum(static_cast<unsigned char>(needle.front())))
      return true;
  }
  return false;
}

// When a lead byte promises more bytes than are left, the piece is cut at the end of the text, so
// no read goes past it.
std::vector<std::string> code_points(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = cp_length(static_cast<unsigned char>(s[i]));
    if (i + n > s.size()) n = s.size() - i;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

std::size_t length(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;  // continuation bytes do not start a character
  return n;
}

bool has_cjk(std::string_view s) {
  for (const auto& cp : code_points(s))
    if (is_cjk_cp(cp)) return true;
  return false;
}

// A run of n CJK characters gives n−1 pairs, a run of one gives that character, and an empty run
// gives nothing. For example, ABC, then a space, then D gives AB, BC and D.
std::vector<std::string> cjk_pieces(std::string_view s) {
  std::vector<std::string> out;
  std::vector<std::string> run;
  auto flush = [&] {
    if (run.size() == 1) out.push_back(run[0]);
    for (std::size_t i = 0; i + 1 < run.size(); ++i) out.push_back(run[i] + run[i + 1]);
    run.clear();
  };
  for (const auto& cp : code_points(s)) {
    if (is_cjk_cp(cp))
      run.push_back(cp);
    else
      flush();
  }
  flush();
  return out;
}

// Any byte of 0x80 or more, such as part of a CJK character, ends the current word.
std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    if (cur.size() >= 2) out.push_back(cur);
    cur.clear();
  };
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x80 && std::isalnum(u))
      cur.push_back(static_cast<char>(std::tolower(u)));
    else
      flush();
  }
  flush();
  return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

// The next search starts after the inserted text, so a `to` that contains `from` is not replaced
// again.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
}

}  // namespace lgv::service::text
