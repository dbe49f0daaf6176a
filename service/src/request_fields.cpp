/*
 * Reads typed fields out of a JSON request body and turns each wrong shape or overlong text into a
 * 400 refusal that names the field. Every public reader first looks the key up through member, so
 * an absent key and an explicit null both give the empty value. Every text is then checked for
 * length, either through within directly or through text_value.
 */
#include "request_fields.h"

#include "base/try.hpp"
#include "text.h"

namespace lgv::service::fields {

using nlohmann::json;

namespace {

// Null counts as absent here, which is what lets callers treat {"x": null} and {} alike.
const json* member(const json& body, std::string_view key) {
  auto it = body.find(key);
  return it == body.end() || it->is_null() ? nullptr : &*it;
}

// Shared by text and text_object, so a single field and an object member are refused with the same
// wording.
Result<std::string> text_value(const json& v, std::size_t max, std::string_view name) {
  if (!v.is_string()) return fail(400, std::string(name) + " must be text");
  return within(v.get<std::string>(), max, name);
}

}  // namespace

Result<std::string> within(std::string value, std::size_t max, std::string_view name) {
  if (text::length(value) > max) return fail(400, std::string(name) + " is too long");
  return value;
}

Result<std::string> text(const json& body, std::string_view key, std::size_t max, std::string_view name) {
  const json* v = member(body, key);
  if (!v) return std::string();
  return text_value(*v, max, name.empty() ? key : name);
}

Result<std::vector<std::string>> texts(const json& body, std::string_view key, std::size_t max_items,
                                       std::size_t max) {
  std::vector<std::string> out;
  const json* v = member(body, key);
  if (!v) return out;
  const std::string name(key);
  if (!v->is_array()) return fail(400, name + " must be a list of texts");
  if (v->size() > max_items) return fail(400, name + " has too many entries");
  for (const auto& e : *v) {
    if (!e.is_string()) return fail(400, name + " must be a list of texts");
    // This uses the same text::length count as within, so max means the same unit for single texts
    // and for list entries.
    if (text::length(e.get<std::string>()) > max) return fail(400, name + " holds a text that is too long");
    out.push_back(e.get<std::string>());
  }
  return out;
}

Result<std::map<std::string, std::string>> text_object(const json& body, std::string_view key,
                                                       std::size_t max) {
  std::map<std::string, std::string> out;
  const json* v = member(body, key);
  if (!v) return out;
  if (!v->is_object()) return fail(400, std::string(key) + " must be an object");
  for (const auto& [k, e] : v->items()) {
    // A null member is dropped rather than read as empty, so it never shows up in the result map.
    if (e.is_null()) continue;
    // For key "k" and member "color", a refusal reads "k.color must be text" or "k.color is too
    // long".
    LGV_ASSIGN_OR_RETURN(auto t, text_value(e, max, std::string(key) + "." + k));
    out[k] = std::move(t);
  }
  return out;
}

}  // namespace lgv::service::fields
