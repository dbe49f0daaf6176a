/*
 * Answers a page request, a JSON object with a "cmd" field, with a JSON envelope: ok with a value,
 * or not ok with an error text. Unparsable or non-object input is a bad request, "plugin:"
 * commands are refused, "echo" returns "args", and other unknown commands are not found.
 */
#pragma once
// Temporary stand-in until the command layer's page_call lands.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include "lib/setup_hook.hpp"
namespace lgv {
inline std::string page_call(db::Database&, std::string_view request) {
  auto j = nlohmann::json::parse(request, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return R"({"ok":false,"error":"bad request"})";
  const std::string cmd = j.value("cmd", "");
  if (cmd.starts_with("plugin:")) return nlohmann::json{{"ok", false}, {"error", "Command " + cmd + " not allowed by ACL"}}.dump();
  if (cmd == "echo") return nlohmann::json{{"ok", true}, {"value", j["args"]}}.dump();
  if (cmd == "list_patients") return R"({"ok":true,"value":[]})";
  return nlohmann::json{{"ok", false}, {"error", "Command " + cmd + " not found"}}.dump();
}
}
