// The bridge's request text, {"cmd": NAME, "args": ARGS}, parsed once. The byte array of a file save
// (the "fileBytes" argument, millions of small integers) is decoded into bytes while the text is
// parsed instead of becoming one JSON value per byte; everything else is the parsed JSON value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lgv {

// What a top-level "args" object's "fileBytes" array held: its bytes, or the reason the first element
// that is not a byte refuses them ("invalid value: integer `256`, expected u8"). In the parsed value
// the array stands as an empty array.
struct TakenBytes {
  std::vector<std::uint8_t> bytes;
  std::optional<std::string> fault;
};

struct ParsedRequest {
  nlohmann::json value;
  std::optional<TakenBytes> file_bytes;
};

// nullopt when the text is not JSON (the same texts the JSON library refuses).
std::optional<ParsedRequest> parse_request(std::string_view text);

// The argument key whose array parse_request takes as bytes.
inline constexpr std::string_view kFileBytesKey = "fileBytes";

}  // namespace lgv
