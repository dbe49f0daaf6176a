/*
 * Decodes single command arguments from a call's JSON object into typed values, giving either the
 * value or a full refusal text. The value rules check one JSON value and return a bare reason;
 * decode_required and decode_optional look the key up through find_arg and wrap any reason with
 * msg::rejection, naming the key and command. For the file-bytes key, bytes already taken out
 * while the text was parsed are used when present; otherwise the array is decoded element by
 * element.
 */
#include "lib/command_args.hpp"

#include <limits>

#include "base/try.hpp"
#include "lib/arg_messages.hpp"

namespace lgv {

namespace value {

Decoded<std::string> text(const nlohmann::json& v) {
  if (!v.is_string()) return std::unexpected(msg::invalid_type(v, "a string"));
  return v.get_ref<const std::string&>();
}

Decoded<std::optional<std::string>> opt_text(const nlohmann::json& v) {
  // An explicit null is none, the same result decode_optional gives for an absent key.
  if (v.is_null()) return std::optional<std::string>();
  if (!v.is_string()) return std::unexpected(msg::invalid_type(v, "a string"));
  return std::optional<std::string>(v.get_ref<const std::string&>());
}

Decoded<std::int32_t> i32(const nlohmann::json& v) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  if (v.is_number_unsigned()) {
    const auto n = v.get<std::uint64_t>();
    // An unsigned value cannot be below the minimum, so only the maximum is checked; 3000000000 is
    // refused as "invalid value: integer `3000000000`, expected i32".
    if (n > static_cast<std::uint64_t>(hi)) return std::unexpected(msg::invalid_value(v, "i32"));
    return static_cast<std::int32_t>(n);
  }
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    if (n < lo || n > hi) return std::unexpected(msg::invalid_value(v, "i32"));
    return static_cast<std::int32_t>(n);
  }
  // Floats are refused even when whole: 5.0 gives "invalid type: floating point `5.0`, expected
  // i32".
  return std::unexpected(msg::invalid_type(v, "i32"));
}

Decoded<std::optional<std::int32_t>> opt_i32(const nlohmann::json& v) {
  if (v.is_null()) return std::optional<std::int32_t>();
  LGV_ASSIGN_OR_RETURN(const std::int32_t n, i32(v));
  return std::optional<std::int32_t>(n);
}

}  // namespace value

Decoded<const nlohmann::json*> find_arg(const CommandArgs& args, std::string_view cmd, std::string_view key) {
  if (args.is_raw_bytes()) {
    return std::unexpected(msg::rejection(key, cmd, msg::bytes_payload(cmd, key)));
  }
  const nlohmann::json& v = args.value();
  // A non-object value, such as an array or null, has no keys, so every key reads as absent and
  // required keys get the missing-key message.
  if (!v.is_object()) return nullptr;
  const auto& obj = v.get_ref<const nlohmann::json::object_t&>();
  const auto it = obj.find(key);
  return it == obj.end() ? nullptr : &it->second;
}

namespace {

// Looks `key` up and applies `rule`; an absent key is refused with the missing-key message.
template <class Rule>
auto decode_required(const CommandArgs& args, std::string_view cmd, std::string_view key, Rule rule)
    -> decltype(rule(std::declval<const nlohmann::json&>())) {
  LGV_ASSIGN_OR_RETURN(const nlohmann::json* found, find_arg(args, cmd, key));
  // The reason is nested inside the rejection, for example "invalid args `id` for command
  // `get_patient`: command get_patient missing required key id".
  if (found == nullptr) return std::unexpected(msg::rejection(key, cmd, msg::missing_key(cmd, key)));
  auto decoded = rule(*found);
  if (!decoded) return std::unexpected(msg::rejection(key, cmd, decoded.error()));
  return decoded;
}

// As decode_required, but an absent key is none.
template <class Rule>
auto decode_optional(const CommandArgs& args, std::string_view cmd, std::string_view key, Rule rule)
    -> decltype(rule(std::declval<const nlohmann::json&>())) {
  LGV_ASSIGN_OR_RETURN(const nlohmann::json* found, find_arg(args, cmd, key));
  // An empty brace-list gives a success holding an empty optional, not an error.
  if (found == nullptr) return {};
  auto decoded = rule(*found);
  if (!decoded) return std::unexpected(msg::rejection(key, cmd, decoded.error()));
  return decoded;
}

Decoded<std::vector<std::uint8_t>> bytes_value(const nlohmann::json& v) {
  if (!v.is_array()) return std::unexpected(msg::invalid_type(v, "a sequence"));
  const auto& arr = v.get_ref<const nlohmann::json::array_t&>();
  // The vector is sized up front and filled through dst; on a bad element the partly filled vector
  // is discarded.
  std::vector<std::uint8_t> out(arr.size());
  std::uint8_t* dst = out.data();
  for (const nlohmann::json& e : arr) {
    // Fast path: the page's bytes arrive as non-negative integers.
    if (e.is_number_unsigned()) {
      const auto n = e.get_ref<const nlohmann::json::number_unsigned_t&>();
      // 256 is refused as "invalid value: integer `256`, expected u8".
      if (n > 255) return std::unexpected(msg::invalid_value(e, "u8"));
      *dst++ = static_cast<std::uint8_t>(n);
    } else if (e.is_number_integer()) {
      const auto n = e.get_ref<const nlohmann::json::number_integer_t&>();
      // Negative numbers land here as signed integers, so -1 is refused as an invalid u8 value.
      if (n < 0 || n > 255) return std::unexpected(msg::invalid_value(e, "u8"));
      *dst++ = static_cast<std::uint8_t>(n);
    } else {
      // Floats, strings and other kinds are refused as invalid types, so 1.0 is not accepted as a
      // byte.
      return std::unexpected(msg::invalid_type(e, "u8"));
    }
  }
  return out;
}

}  // namespace

Decoded<std::string> decode_text_arg(const CommandArgs& args, std::string_view cmd, std::string_view key) {
  return decode_required(args, cmd, key, value::text);
}

Decoded<std::optional<std::string>> decode_opt_text_arg(const CommandArgs& args, std::string_view cmd,
                                                        std::string_view key) {
  return decode_optional(args, cmd, key, value::opt_text);
}

Decoded<std::optional<std::int32_t>> decode_opt_i32_arg(const CommandArgs& args, std::string_view cmd,
                                                        std::string_view key) {
  return decode_optional(args, cmd, key, value::opt_i32);
}

Decoded<std::vector<std::uint8_t>> decode_bytes_arg(const CommandArgs& args, std::string_view cmd,
                                                    std::string_view key) {
  // Only the file-bytes key can use taken bytes; any other key, or a call with none taken, decodes
  // the JSON array.
  const TakenBytes* taken = key == kFileBytesKey ? args.file_bytes() : nullptr;
  if (taken == nullptr) return decode_required(args, cmd, key, bytes_value);
  // The array was decoded as the text was parsed, by the same rule as bytes_value.
  if (taken->fault) return std::unexpected(msg::rejection(key, cmd, *taken->fault));
  // The taken bytes are borrowed through a const pointer, so they are copied into the answer.
  return taken->bytes;
}

}  // namespace lgv
