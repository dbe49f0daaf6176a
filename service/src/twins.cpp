/*
 * Checks that each listed field holding Chinese text has an English twin under its key plus "_en",
 * shaped like the original. Fields that are absent or null are skipped. When a field has no
 * Chinese anywhere (strings, array items, object keys or values), its value is copied into a
 * missing twin. The first problem found is returned as a message. std::nullopt means the record
 * passed, possibly with twins added.
 */
#include "twins.h"

#include "text.h"

namespace lgv::service::twins {

using nlohmann::json;

namespace {

bool english_text(const json& v) {
  return v.is_string() && !text::trim(v.get<std::string>()).empty() && !text::has_cjk(v.get<std::string>());
}

bool holds_chinese(const json& v) {
  if (v.is_string()) return text::has_cjk(v.get<std::string>());
  if (v.is_array())
    for (const auto& e : v)
      if (holds_chinese(e)) return true;
  if (v.is_object())
    for (const auto& [k, e] : v.items())
      if (text::has_cjk(k) || holds_chinese(e)) return true;
  return false;
}

std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

}  // namespace

std::optional<std::string> check(json& record, std::span<const Field> fields) {
  for (const auto& f : fields) {
    auto it = record.find(f.key);
    if (it == record.end() || it->is_null()) continue;
    const std::string key = f.key, twin_key = key + "_en";
    const json value = *it;
    auto twin = record.find(twin_key);
    bool has_twin = twin != record.end() && !twin->is_null();
    if (!holds_chinese(value)) {
      if (!has_twin) record[twin_key] = value;
      continue;
    }
    if (!has_twin) return quoted(key) + " has no English twin " + quoted(twin_key);
    switch (f.shape) {
      case Shape::text:
        if (!english_text(*twin)) return quoted(twin_key) + " must be an English text";
        break;
      case Shape::list:
        // A list twin needs the same length as the original and only non-empty texts without CJK.
        // An object twin needs the same number of entries, but its keys are not compared with the
        // original's keys.
        if (!twin->is_array() || twin->size() != value.size())
          return quoted(twin_key) + " must hold one English text for each entry of " + quoted(key);
        for (const auto& e : *twin)
          if (!english_text(e)) return quoted(twin_key) + " must hold English texts only";
        break;
      case Shape::object:
        if (!twin->is_object() || twin->size() != value.size())
          return quoted(twin_key) + " must hold one English entry for each entry of " + quoted(key);
        for (const auto& [k, e] : twin->items())
          if (text::has_cjk(k) || !english_text(e)) return quoted(twin_key) + " must hold English texts only";
        break;
    }
  }
  return std::nullopt;
}

}  // namespace lgv::service::twins
