// Compact JSON text for command answers: strings escaped the one way the page expects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lgv {

// Appends `text` as a JSON string. Only '"' and '\\' are escaped by a backslash, \b \t \n \f \r
// by their short escapes, other characters below U+0020 as \u00xx (lower-case hex); everything
// else, '/' and U+007F included, is copied as UTF-8. Ill-formed UTF-8 becomes U+FFFD so the
// answer always stays valid JSON.
void append_json_string(std::string& out, std::string_view text);

// As above for a text already known to be well-formed UTF-8 (the check is skipped).
void append_valid_json_string(std::string& out, std::string_view text);

// Appends the string, or null when absent.
void append_json_string(std::string& out, const std::optional<std::string>& text);

void append_json_int(std::string& out, std::int64_t value);
void append_json_uint(std::string& out, std::uint64_t value);

// `text` as a JSON string on its own.
std::string json_string(std::string_view text);

}  // namespace lgv
