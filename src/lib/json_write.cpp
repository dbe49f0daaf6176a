/*
 * Writes JSON strings and integers onto an output buffer. append_escaped_valid copies each run of
 * bytes that needs no escaping in one append and writes an escape for every quote, backslash or
 * control byte. The public string writers add the quotes, and append_json_string first passes
 * ill-formed UTF-8 through utf8_lossy. Integers go through std::to_chars into a stack buffer.
 */
#include "lib/json_write.hpp"

#include <charconv>

#include "base/utf8.hpp"

namespace lgv {
namespace {

void append_escaped_valid(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t run = 0;  // start of the pending unescaped run
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Flushes the run before the byte being escaped, then moves run past that byte; for a"b this
    // appends a, then \", and the append after the loop copies b.
    out.append(text, run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(text, run, text.size() - run);
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  if (is_valid_utf8(text)) {
    append_escaped_valid(out, text);
  } else {
    append_escaped_valid(out, utf8_lossy(text));
  }
  out += '"';
}

void append_valid_json_string(std::string& out, std::string_view text) {
  out += '"';
  append_escaped_valid(out, text);
  out += '"';
}

void append_json_string(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    append_json_string(out, std::string_view(*text));
  } else {
    out += "null";
  }
}

void append_json_int(std::string& out, std::int64_t value) {
  // A 64-bit value has at most 20 characters (19 digits and a sign, or 20 digits unsigned), so
  // to_chars always fits.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void append_json_uint(std::string& out, std::uint64_t value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

std::string json_string(std::string_view text) {
  std::string out;
  // Reserves the raw size plus the two quotes; escapes may still make the buffer grow.
  out.reserve(text.size() + 2);
  append_json_string(out, text);
  return out;
}

}  // namespace lgv
