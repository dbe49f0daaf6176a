// The command table: the one door through which the page reaches records and files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "db/database.hpp"
#include "lib/command_args.hpp"

namespace lgv {

// One answer to a handled call: on success `text` is the value's compact JSON text, on failure
// it is the message itself (not yet a JSON string).
struct CommandAnswer {
  bool ok = false;
  std::string text;

  bool operator==(const CommandAnswer&) const = default;
};

// Matches `name` exactly against the 35 command names. No match: nullopt (not handled), and
// nothing is read. A match: decodes the arguments in the table's order, runs the handler and
// answers. `db` is the shared state; null when it was never registered (every command then
// fails with the missing-state message).
std::optional<CommandAnswer> dispatch_command(db::Database* db, std::string_view name,
                                              const CommandArgs& args);

// The lists that cross the page bridge as columns when the arguments ask for ListForm::columns:
// those whose rows would take this many bytes of JSON or more. Smaller ones are written as rows.
inline constexpr std::size_t kColumnsFrom = 32 * 1024;

// The same, writing the answer where the caller wants it: nullopt when no command has the name;
// true with the value's JSON appended to `out`; false with the message in `error` (and `out` holding
// a partial answer to drop). A list written as columns appends `null,` and the table's members
// ("rows":N,"keys":[…],"cols":[…]), for an envelope {"ok":true,"value":null,"rows":…}.
std::optional<bool> dispatch_into(db::Database* db, std::string_view name, const CommandArgs& args,
                                  std::string& out, std::string& error);

}  // namespace lgv
