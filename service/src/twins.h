#pragma once
// English twins of the reference data: each Chinese text a screen reads ("preparation") has its
// English beside it ("preparation_en"), so the English interface never falls back to Chinese.
#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>

namespace lgv::service::twins {

enum class Shape { text, list, object };

struct Field {
  const char* key;
  Shape shape = Shape::text;
};

// Checks the twins of `record`'s fields: a field that holds Chinese needs a non-empty twin of the
// same shape (a list one English text per entry, an object one English entry per entry) that holds
// no Chinese. A text without Chinese (a dose such as "3–9 g") that has no twin gets itself as its twin.
// The error says which field is wrong.
std::optional<std::string> check(nlohmann::json& record, std::span<const Field> fields);

}  // namespace lgv::service::twins
