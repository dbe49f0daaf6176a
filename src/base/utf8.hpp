// UTF-8 rules for every text that does not come through a JSON parser: database columns, file
// contents, file and folder names, request paths. One decoder answers all three questions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lgv {

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Where `bytes` stops being well-formed: nullopt when it is valid, else the first fault in the
// wording of the record store's conversion error ("invalid utf-8 sequence of 1 bytes from index 3",
// "incomplete utf-8 byte sequence from index 7").
std::optional<std::string> first_utf8_fault(std::string_view bytes);

// `bytes` with every ill-formed sequence replaced by U+FFFD, one per maximal invalid part (the
// replacement practice browsers and most standard libraries follow).
std::string utf8_lossy(std::string_view bytes);

}  // namespace lgv
