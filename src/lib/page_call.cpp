/*
 * Wraps each page call in the bridge's JSON envelope. Every entry point builds a CommandArgs (from
 * JSON, from raw bytes, or from a parsed request text with its taken file bytes and list form) and
 * passes it to answer_call. answer_call refuses reserved names and runs dispatch_into, which
 * writes the value straight after the ok head. On failure the answer is replaced by an error
 * envelope.
 */
#include "lib/page_call.hpp"

#include "lib/arg_messages.hpp"
#include "lib/dispatch.hpp"
#include "lib/json_write.hpp"
#include "lib/request_text.hpp"

namespace lgv {
namespace {

constexpr std::string_view kOkHead = "{\"ok\":true,\"value\":";
// The framework's reserved operations: the page is granted none of them.
constexpr std::string_view kReservedPrefix = "plugin:";

std::string answer_call(db::Database* db, std::string_view cmd, const CommandArgs& args) {
  // Checked before dispatch, so a reserved name never reaches dispatch_into.
  if (cmd.starts_with(kReservedPrefix)) return error_envelope(msg::not_allowed(cmd));
  // The value is written straight after the envelope's head, into the one buffer that is answered.
  std::string out(kOkHead);
  std::string error;
  // An empty result means no command matched the name; false means the command ran and left its
  // message in error. In either case the partly written out is dropped.
  const auto handled = dispatch_into(db, cmd, args, out, error);
  if (!handled) return error_envelope(msg::not_found(cmd));
  if (!*handled) return error_envelope(error);
  // Closes the object opened by kOkHead.
  out += '}';
  return out;
}

}  // namespace

std::string ok_envelope(std::string_view value_json) {
  std::string out;
  out.reserve(value_json.size() + kOkHead.size() + 1);
  out += kOkHead;
  out += value_json;
  out += '}';
  return out;
}

std::string error_envelope(std::string_view message) {
  std::string out = "{\"ok\":false,\"error\":";
  append_json_string(out, message);
  out += '}';
  return out;
}

std::string page_call(db::Database& db, std::string_view cmd, const nlohmann::json& args) {
  return answer_call(&db, cmd, CommandArgs::json(args));
}

std::string page_call(db::Database* db, std::string_view cmd, const nlohmann::json& args) {
  return answer_call(db, cmd, CommandArgs::json(args));
}

std::string page_call_bytes(db::Database* db, std::string_view cmd) {
  return answer_call(db, cmd, CommandArgs::raw_bytes());
}

std::string page_call_text(db::Database* db, std::string_view request_text, ListForm lists) {
  auto parsed = parse_request(request_text);
  // Each structural fault gets its own message, tested in order: not JSON, not an object, then cmd
  // missing or not a string.
  if (!parsed) return error_envelope("invalid request: not JSON");
  const nlohmann::json& request = parsed->value;
  if (!request.is_object()) return error_envelope("invalid request: not an object");
  const auto& obj = request.get_ref<const nlohmann::json::object_t&>();
  const auto cmd = obj.find("cmd");
  if (cmd == obj.end() || !cmd->second.is_string()) {
    return error_envelope("invalid request: \"cmd\" must be a string");
  }
  const auto args = obj.find("args");
  // Used when args is left out; because it is static, the reference handed on stays valid.
  static const nlohmann::json kNoArgs = nlohmann::json::object();
  // Points into parsed, which lives until this function returns, so it outlasts answer_call.
  const TakenBytes* file_bytes = parsed->file_bytes ? &*parsed->file_bytes : nullptr;
  return answer_call(
      db, cmd->second.get_ref<const std::string&>(),
      CommandArgs::json(args == obj.end() ? kNoArgs : args->second, file_bytes).with_list_form(lists));
}

}  // namespace lgv
