/*
 * Rewrites a successful list envelope as a column table, but only when its text has the exact
 * compact shape this host writes. table_reply walks the envelope once with Walk: the first row
 * fixes the keys, every later row must repeat them byte for byte in the same order, and each value
 * is kept as a Span into the envelope. append_column then writes each key's cells as a constant, a
 * dictionary plus row indexes, or the plain list. Any unexpected byte gives nullopt, and the
 * caller sends the original envelope.
 */
#include "platform/reply_table.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace lgv {
namespace {

// Spaces or another field order never match, and neither does an empty list, since a '{' must
// follow.
constexpr std::string_view kHead = "{\"ok\":true,\"value\":[";
// A first row with a 257th key leaves the envelope as rows.
constexpr std::size_t kMaxKeys = 256;

// Each column's first element; the char values are the digits the reader sees in the JSON.
enum Column : char { kConstant = '0', kDictionary = '1', kPlain = '2' };

// Offset and length of a value's text in the envelope; 32 bits are enough because envelopes over
// UINT32_MAX bytes are refused.
struct Span {
  std::uint32_t at;
  std::uint32_t size;
};

bool is_key_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Only bounds the run; value() then checks the word, so a run like "nan" still fails.
bool is_scalar_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '+' || c == '.' || c == 'E';
}

// Walks the envelope's compact JSON, as this host writes it; whatever it does not expect ends the walk,
// and the envelope then crosses unchanged.
class Walk {
 public:
  Walk(std::string_view text, std::size_t at) : t_(text), p_(at) {}

  std::size_t at() const { return p_; }
  bool take(char c) {
    if (p_ >= t_.size() || t_[p_] != c) return false;
    ++p_;
    return true;
  }
  bool take(std::string_view s) {
    // A tail shorter than `s` compares unequal, so this never reads past the text.
    if (t_.compare(p_, s.size(), s) != 0) return false;
    p_ += s.size();
    return true;
  }

  // "name": with a plain name; returns the name.
  std::optional<std::string_view> key() {
    const std::size_t start = p_;
    if (!take('"')) return std::nullopt;
    while (p_ < t_.size() && is_key_char(t_[p_])) ++p_;
    // An empty name or a stray character fails: for "a b": the walk stops at the space.
    if (p_ == start + 1 || !take('"') || !take(':')) return std::nullopt;
    // p_ now stands after the colon, hence the 3 (two quotes, one colon): for "id": start is 0, p_
    // is 5 and the name is 2 long.
    return t_.substr(start + 1, p_ - start - 3);
  }

  // One value; `nested` is set for an object or an array.
  bool value(Span& span, bool& nested) {
    const std::size_t start = p_;
    if (p_ >= t_.size()) return false;
    const char c = t_[p_];
    nested = c == '{' || c == '[';
    if (c == '"') {
      if (!string()) return false;
    } else if (nested) {
      if (!structure()) return false;
    } else {
      while (p_ < t_.size() && is_scalar_char(t_[p_])) ++p_;
      const std::string_view word = t_.substr(start, p_ - start);
      // A number is recognised by its first character alone; any other word must be one of the
      // three literals.
      const bool number = !word.empty() && (word[0] == '-' || (word[0] >= '0' && word[0] <= '9'));
      if (!number && word != "null" && word != "true" && word != "false") return false;
    }
    // The span covers the whole value text, quotes and brackets included, so it can be copied out
    // unchanged.
    span = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(p_ - start)};
    return true;
  }

 private:
  // A quote ends the string unless an odd run of backslashes stands before it.
  bool string() {
    const char* const begin = t_.data();
    const char* const end = begin + t_.size();
    const char* q = begin + p_ + 1;
    while (q < end) {
      q = static_cast<const char*>(std::memchr(q, '"', static_cast<std::size_t>(end - q)));
      if (q == nullptr) return false;
      const char* b = q;
      while (b > begin + p_ + 1 && b[-1] == '\\') --b;
      ++q;
      // An even count means the quote is real: a quote after two backslashes ends the string,
      // after one it does not.
      if ((q - 1 - b) % 2 == 0) {
        p_ = static_cast<std::size_t>(q - begin);
        return true;
      }
    }
    return false;
  }

  bool structure() {
    // The closers still owed, innermost last.
    std::vector<char> open;
    while (p_ < t_.size()) {
      const char c = t_[p_];
      // Strings are skipped whole so brackets inside text are never counted.
      if (c == '"') {
        if (!string()) return false;
        continue;
      }
      ++p_;
      if (c == '{' || c == '[') {
        open.push_back(c == '{' ? '}' : ']');
      } else if (c == '}' || c == ']') {
        // A closer of the wrong kind fails, as in [}.
        if (open.empty() || open.back() != c) return false;
        open.pop_back();
        // Stops as soon as the outermost bracket closes, with p_ just past it.
        if (open.empty()) return true;
      }
    }
    return false;
  }

  std::string_view t_;
  std::size_t p_;
};

void append_number(std::string& out, std::size_t n) {
  // A 64-bit size has at most 20 decimal digits.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

// One column: repeated values once each where they repeat enough to pay (a quarter of the rows or
// fewer distinct), else every row's text in turn.
void append_column(std::string& out, std::string_view text, const std::vector<Span>& cells, std::size_t key,
                   std::size_t keys, std::size_t rows, bool nested) {
  const auto cell = [&](std::size_t row) {
    // Cells are stored row by row: key k of row r is at r * keys + k.
    const Span s = cells[row * keys + key];
    return text.substr(s.at, s.size);
  };
  // Objects and arrays always go plain, so they are never shared between rows.
  if (!nested) {
    // For 100 rows at most 26 distinct values pay; for 3 rows only 1 does.
    const std::size_t limit = rows / 4 + 1;
    std::unordered_map<std::string_view, std::uint32_t> index;
    std::vector<std::string_view> distinct;
    std::vector<std::uint32_t> of_row(rows);
    bool pays = true;
    for (std::size_t r = 0; r < rows && pays; ++r) {
      // Runs of one value (a column of nulls, a plan's own id) skip the hashing.
      const std::string_view value = cell(r);
      // A value equal to the previous row's reuses its index without a lookup.
      if (r != 0 && value == distinct[of_row[r - 1]]) {
        of_row[r] = of_row[r - 1];
        continue;
      }
      // Keys are views into the envelope, so the map copies no text; a new value gets the next
      // index.
      const auto [it, fresh] = index.try_emplace(value, static_cast<std::uint32_t>(distinct.size()));
      if (fresh) distinct.push_back(it->first);
      // A column of ids shows itself within its first rows; it is not hashed to the end.
      pays = distinct.size() <= limit && distinct.size() <= r / 2 + 64;
      of_row[r] = it->second;
    }
    // One value in every row: written once.
    if (pays && distinct.size() == 1) {
      out += '[';
      out += kConstant;
      out += ',';
      out += distinct[0];
      out += ']';
      return;
    }
    // Each distinct value once, then one index per row.
    if (pays) {
      out += '[';
      out += kDictionary;
      out += ",[";
      for (std::size_t i = 0; i < distinct.size(); ++i) {
        if (i != 0) out += ',';
        out += distinct[i];
      }
      out += "],[";
      for (std::size_t r = 0; r < rows; ++r) {
        if (r != 0) out += ',';
        append_number(out, of_row[r]);
      }
      out += "]]";
      return;
    }
  }
  // Nested columns and those that do not pay end here, each row's text in order.
  out += '[';
  out += kPlain;
  out += ",[";
  for (std::size_t r = 0; r < rows; ++r) {
    if (r != 0) out += ',';
    out += cell(r);
  }
  out += "]]";
}

}  // namespace

std::optional<std::string> table_reply(std::string_view envelope, std::size_t min_size) {
  // Small envelopes cost more to rewrite than they save; oversize ones would overflow a Span.
  if (envelope.size() < min_size || envelope.size() > std::numeric_limits<std::uint32_t>::max() ||
      !envelope.starts_with(kHead)) {
    return std::nullopt;
  }
  Walk walk{envelope, kHead.size()};

  // The first row sets the keys.
  std::vector<std::string_view> keys;
  // Later rows must carry exactly these bytes; the first key is matched without its comma.
  std::vector<std::string> patterns;  // ,"name": as every later key is written
  std::vector<Span> cells;
  std::vector<bool> nested;
  if (!walk.take('{')) return std::nullopt;
  do {
    const auto name = walk.key();
    // A key named __proto__, a duplicate key or too many keys leave the envelope unchanged.
    if (!name || *name == "__proto__" || keys.size() == kMaxKeys) return std::nullopt;
    for (const auto k : keys) {
      if (k == *name) return std::nullopt;
    }
    Span span{};
    bool inner = false;
    if (!walk.value(span, inner)) return std::nullopt;
    keys.push_back(*name);
    patterns.push_back(",\"" + std::string{*name} + "\":");
    cells.push_back(span);
    nested.push_back(inner);
  } while (walk.take(','));
  if (!walk.take('}')) return std::nullopt;
  // The first row's length in bytes, braces included, is never zero.
  const std::size_t first_row = walk.at() - kHead.size();
  // Reserves cells as if every row were as long as the first: a 1,000,000-byte envelope with a
  // 200-byte first row and 5 keys reserves 25,005.
  cells.reserve(envelope.size() / first_row * keys.size() + keys.size());

  std::size_t rows = 1;
  while (walk.take(',')) {
    if (!walk.take('{')) return std::nullopt;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const std::string_view pattern{patterns[k]};
      if (!walk.take(k == 0 ? pattern.substr(1) : pattern)) return std::nullopt;
      Span span{};
      bool inner = false;
      if (!walk.value(span, inner)) return std::nullopt;
      cells.push_back(span);
      // A key becomes nested if any row holds an object or array for it.
      if (inner) nested[k] = true;
    }
    if (!walk.take('}')) return std::nullopt;
    ++rows;
  }
  // Nothing may follow the list: a trailing field or space fails.
  if (!walk.take("]}") || walk.at() != envelope.size()) return std::nullopt;

  std::string out;
  // The rewrite is expected to be shorter than the envelope.
  out.reserve(envelope.size() / 2);
  out += "{\"ok\":true,\"rows\":";
  append_number(out, rows);
  out += ",\"keys\":[";
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k != 0) out += ',';
    out += '"';
    out += keys[k];
    out += '"';
  }
  out += "],\"cols\":[";
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k != 0) out += ',';
    append_column(out, envelope, cells, k, keys.size(), rows, nested[k]);
  }
  out += "]}";
  return out;
}

}  // namespace lgv
