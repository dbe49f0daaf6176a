#pragma once
// Reading the fields of a request body, with one wording for every operation's refusals:
// "X must be text", "X is too long", "X must be a list of texts", "X holds a text that is too long".
#include <nlohmann/json.hpp>

#include <cstddef>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"

namespace lgv::service::fields {

inline constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// `value` itself when it holds at most `max` characters (code points), else "<name> is too long".
// Every limit below counts characters too.
Result<std::string> within(std::string value, std::size_t max, std::string_view name);

// The text at `key`; absent or null reads as empty. `name` is how refusals call the field
// (the key itself when empty).
Result<std::string> text(const nlohmann::json& body, std::string_view key, std::size_t max,
                         std::string_view name = {});

// A list of texts at `key`; absent or null reads as empty.
Result<std::vector<std::string>> texts(const nlohmann::json& body, std::string_view key,
                                       std::size_t max_items, std::size_t max);

// An object of texts at `key` ({"color": "红", ...}); absent or null reads as empty, null members
// are skipped, and refusals name the member as "key.member".
Result<std::map<std::string, std::string>> text_object(const nlohmann::json& body, std::string_view key,
                                                       std::size_t max);

}  // namespace lgv::service::fields
