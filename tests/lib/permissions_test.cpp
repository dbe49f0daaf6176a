// The page is granted none of the framework's reserved "plugin:" operations; its own commands pass.
#include <gtest/gtest.h>

#include "lib/page_call.hpp"

namespace lgv {
namespace {

TEST(ReservedCommands, RefusedBeforeDispatchAndTheAppsOwnPass) {
  const nlohmann::json args = nlohmann::json::object();
  struct Case {
    const char* cmd;
    const char* answer;
  };
  const Case cases[] = {
      {"plugin:shell|open", R"({"ok":false,"error":"Command plugin:shell|open not allowed by ACL"})"},
      {"plugin:", R"({"ok":false,"error":"Command plugin: not allowed by ACL"})"},
      // Not the reserved prefix: these reach the command table.
      {"Plugin:x", R"({"ok":false,"error":"Command Plugin:x not found"})"},
      {"plugin", R"({"ok":false,"error":"Command plugin not found"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(page_call(nullptr, c.cmd, args), c.answer) << c.cmd;
  EXPECT_EQ(page_call_text(nullptr, R"({"cmd":"plugin:shell|open"})"),
            R"({"ok":false,"error":"Command plugin:shell|open not allowed by ACL"})");
  // The app's own commands are not guarded: with no store, a known one fails for the missing state.
  EXPECT_NE(page_call_text(nullptr, R"({"cmd":"list_patients"})").find("list_patients"), std::string::npos);
  EXPECT_EQ(page_call_text(nullptr, R"({"cmd":"list_patients"})").find("not allowed by ACL"),
            std::string::npos);
}

}  // namespace
}  // namespace lgv
