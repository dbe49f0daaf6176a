// The page's way in: one call of the page, answered as the bridge's JSON envelope
//   {"ok":true,"value":VALUE}   or   {"ok":false,"error":"MESSAGE"}
// The window's script-message handler and `lgv-harness stdio` both go through here.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "db/database.hpp"
#include "lib/command_args.hpp"

namespace lgv {

// Refuses every name in the framework's reserved "plugin:" space ("Command NAME not allowed by
// ACL": the page is granted none), then runs `dispatch_command`; a name that matches no command
// answers "Command NAME not found".
std::string page_call(db::Database& db, std::string_view cmd, const nlohmann::json& args);

// As above with no shared state registered (every known command fails with the missing-state
// message). `db` may be null.
std::string page_call(db::Database* db, std::string_view cmd, const nlohmann::json& args);

// As above with a raw byte payload in place of JSON arguments.
std::string page_call_bytes(db::Database* db, std::string_view cmd);

// Takes the request text exactly as the bridge sends it, {"cmd": NAME, "args": ARGS}, where
// ARGS may be any JSON value and a left-out "args" means {}. A text that is not such a
// request answers {"ok":false,"error":"invalid request: ..."}. The window's bridge asks for
// ListForm::columns: a large list then answers {"ok":true,"value":null,"rows":N,"keys":[…],"cols":[…]}
// (see list_columns.hpp), which its injected invoke turns back into the list.
std::string page_call_text(db::Database* db, std::string_view request_text, ListForm lists = ListForm::rows);

// The two envelopes, for callers that answer on their own.
std::string ok_envelope(std::string_view value_json);
std::string error_envelope(std::string_view message);

}  // namespace lgv
