/*
 * Builds the exact refusal texts for rejected command calls, each by plain concatenation in a
 * fixed order. rejection wraps one of the other reasons, so callers nest a message inside it. The
 * value-naming helpers serve invalid_type and invalid_value: describe_value picks a phrase per
 * JSON kind, float_text writes a float positionally from its shortest round-trip digits, and
 * debug_quoted quotes a string with its quotes, backslashes and control characters escaped.
 */
#include "lib/arg_messages.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "base/utf8.hpp"

namespace lgv::msg {

std::string rejection(std::string_view key, std::string_view cmd, std::string_view reason) {
  std::string s = "invalid args `";
  s += key;
  s += "` for command `";
  s += cmd;
  s += "`: ";
  s += reason;
  return s;
}

std::string missing_key(std::string_view cmd, std::string_view key) {
  std::string s = "command ";
  s += cmd;
  s += " missing required key ";
  s += key;
  return s;
}

std::string bytes_payload(std::string_view cmd, std::string_view key) {
  std::string s = "command ";
  s += cmd;
  s += " expected a value for key ";
  s += key;
  s += " but the IPC call used a bytes payload";
  return s;
}

std::string invalid_type(const nlohmann::json& value, std::string_view expected) {
  std::string s = "invalid type: ";
  s += describe_value(value);
  s += ", expected ";
  s += expected;
  return s;
}

std::string invalid_value(const nlohmann::json& value, std::string_view expected) {
  std::string s = "invalid value: ";
  s += describe_value(value);
  s += ", expected ";
  s += expected;
  return s;
}

std::string invalid_length(std::size_t count, std::string_view expected) {
  std::string s = "invalid length ";
  s += std::to_string(count);
  s += ", expected ";
  s += expected;
  return s;
}

std::string missing_field(std::string_view key) {
  std::string s = "missing field `";
  s += key;
  s += "`";
  return s;
}

std::string not_found(std::string_view cmd) {
  std::string s = "Command ";
  s += cmd;
  s += " not found";
  return s;
}

std::string missing_state(std::string_view cmd) {
  std::string s = "state not managed for field `db` on command `";
  s += cmd;
  s += "`. You must call `.manage()` before using this command";
  return s;
}

std::string not_allowed(std::string_view cmd) {
  std::string s = "Command ";
  s += cmd;
  s += " not allowed by ACL";
  return s;
}

std::string float_text(double value) {
  // Non-finite values have no digits or exponent to rearrange, so they are spelled out directly.
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-inf" : "inf");
  // Shortest round-trip digits in scientific form: [-]d[.ddd]e[+-]XX.
  char buf[64];
  // With no precision given, to_chars writes the shortest digits that read back to the same
  // double, for example 45.0 as 4.5e+01.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  std::string out;
  // The sign is moved to the output first so that digits holds numerals only; -0.0 becomes -0e+00
  // and ends as -0.0.
  if (!sci.empty() && sci.front() == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits += c;
  }
  // For 4.5e+01 the digits are 45 and the exponent is 1.
  const int exp = std::atoi(std::string(sci.substr(e + 1)).c_str());
  // The value is 0.DIGITS * 10^(exp + 1); `point` is where the decimal point falls in DIGITS.
  const long point = static_cast<long>(exp) + 1;
  const long n = static_cast<long>(digits.size());
  // 0.0001 arrives as 1e-04: point is -3, giving 0. then three zeros then 1.
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else if (point >= n) {
    out += digits;
    out.append(static_cast<std::size_t>(point - n), '0');
    out += ".0";
  } else {
    out.append(digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits, static_cast<std::size_t>(point), std::string::npos);
  }
  return out;
}

std::string debug_quoted(std::string_view raw) {
  static constexpr char kHex[] = "0123456789abcdef";
  // The loop below walks utf8_lossy's output byte by byte, not the raw input.
  const std::string text = utf8_lossy(raw);
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::uint32_t cp = c;
    // A 0xC2 lead byte followed by 0x80 to 0x9F is a two-byte C1 control, decoded so it can be
    // escaped; any other byte from 0x80 up, including a 0xC2 at the very end, is copied unchanged.
    if (c == 0xC2 && i + 1 < text.size()) {
      // U+0080..U+009F are the C1 control characters.
      const auto c1 = static_cast<unsigned char>(text[i + 1]);
      if (c1 >= 0x80 && c1 <= 0x9F) {
        cp = c1;
        ++i;
      } else {
        out += static_cast<char>(c);
        continue;
      }
    } else if (c >= 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    switch (cp) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case 0:
        out += "\\0";
        continue;
      default:
        break;
    }
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
      out += "\\u{";
      if (cp >= 0x10) out += kHex[cp >> 4];
      out += kHex[cp & 0xF];
      out += '}';
    } else {
      out += static_cast<char>(cp);
    }
  }
  out += '"';
  return out;
}

std::string describe_value(const nlohmann::json& value) {
  using T = nlohmann::json::value_t;
  switch (value.type()) {
    case T::null:
      return "null";
    case T::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case T::number_unsigned:
      // Unsigned and signed integers are read separately, so values above the signed 64-bit range
      // still print exactly.
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case T::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case T::number_float:
      return "floating point `" + float_text(value.get<double>()) + "`";
    case T::string:
      return "string " + debug_quoted(value.get_ref<const std::string&>());
    case T::array:
      return "sequence";
    case T::object:
      return "map";
    case T::binary:
      return "byte array";
    case T::discarded:
      break;
  }
  // Only the discarded kind reaches this line.
  return "unit value";
}

}  // namespace lgv::msg
