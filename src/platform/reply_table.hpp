#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lgv {

// Large list answers cross the web view far faster as columns than as rows: the 1.7 MB list of a long
// plan's sessions is a fifth of the bytes once each key is written once and each repeated value once.
// The injected invoke turns the columns back into the very rows JSON.parse would have made.
//
// For an envelope {"ok":true,"value":[{…},{…},…]} whose rows are objects with the same plain keys
// (letters, digits, '_') in the same order, returns
//   {"ok":true,"rows":N,"keys":[KEY,…],"cols":[COLUMN,…]}
// where a COLUMN is [0,V] (every row holds V), [1,[V,…],[INDEX,…]] (row r holds the INDEX[r]-th V)
// or [2,[V,…]] (row r holds the r-th V). Each V is a row's own JSON text, unchanged; objects and
// arrays are never shared between rows. Anything else, and envelopes shorter than min_size, give
// nullopt: the envelope then crosses as it is.
std::optional<std::string> table_reply(std::string_view envelope, std::size_t min_size = 32 * 1024);

}  // namespace lgv
