// The fixed texts with which a command call is refused before its handler runs. The page shows
// them to the user unchanged, so every byte matters; each text is made by one function here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lgv::msg {

// "invalid args `KEY` for command `CMD`: REASON"
std::string rejection(std::string_view key, std::string_view cmd, std::string_view reason);

// "command CMD missing required key KEY"
std::string missing_key(std::string_view cmd, std::string_view key);

// "command CMD expected a value for key KEY but the IPC call used a bytes payload"
std::string bytes_payload(std::string_view cmd, std::string_view key);

// "invalid type: VALUE, expected EXPECTED"
std::string invalid_type(const nlohmann::json& value, std::string_view expected);

// "invalid value: integer `N`, expected EXPECTED" (`value` is an integer)
std::string invalid_value(const nlohmann::json& value, std::string_view expected);

// "invalid length N, expected EXPECTED"
std::string invalid_length(std::size_t count, std::string_view expected);

// "missing field `KEY`"
std::string missing_field(std::string_view key);

// "Command NAME not found"
std::string not_found(std::string_view cmd);

// "state not managed for field `db` on command `CMD`. You must call `.manage()` before using
// this command"
std::string missing_state(std::string_view cmd);

// "Command NAME not allowed by ACL"
std::string not_allowed(std::string_view cmd);

// How an offending value is named inside invalid-type and invalid-value messages:
// null, boolean `true`, integer `-5`, floating point `45.0`, string "a\"b", sequence, map.
std::string describe_value(const nlohmann::json& value);

// A float in its shortest round-trip digits, written out positionally (never with an exponent)
// and keeping one decimal place for whole values: 45.0, 4.5, 0.0001, -0.0.
std::string float_text(double value);

// `text` between double quotes with '"', '\\' and control characters escaped (\t \r \n \0,
// others as \u{hex}).
std::string debug_quoted(std::string_view text);

}  // namespace lgv::msg
