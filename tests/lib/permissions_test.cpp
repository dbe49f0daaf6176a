// The permission set decides before dispatch; the page-call path asks it, not a fixed prefix rule.
#include "lib/permissions.hpp"

#include <gtest/gtest.h>

#include "lib/page_call.hpp"

namespace lgv {
namespace {

TEST(PermissionSet, GrantsAndDenials) {
  const PermissionSet empty;
  const PermissionSet grants{.allowed_commands = {"plugin:shell|open", "plugin:x"},
                             .denied_commands = {"plugin:x"}};
  const PermissionSet guarded{.allowed_commands = {"get_patient_count"}, .app_commands_guarded = true};
  struct Case {
    const PermissionSet& set;
    const char* cmd;
    bool allowed;
  };
  const Case cases[] = {
      {empty, "plugin:shell|open", false}, {empty, "list_patients", true},       {empty, "plugin:", false},
      {grants, "plugin:shell|open", true}, {grants, "plugin:x", false},          {grants, "plugin:y", false},
      {guarded, "list_patients", false},   {guarded, "get_patient_count", true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.set.allows(c.cmd), c.allowed) << c.cmd;
}

TEST(PermissionSet, PageCallAsksTheSet) {
  const nlohmann::json args = nlohmann::json::object();
  EXPECT_EQ(page_call(nullptr, "plugin:shell|open", args),
            R"({"ok":false,"error":"Command plugin:shell|open not allowed by ACL"})");
  const PermissionSet grants{.allowed_commands = {"plugin:shell|open"}};
  // Granted, it reaches the command table, which has no such command.
  EXPECT_EQ(page_call(nullptr, "plugin:shell|open", args, grants),
            R"({"ok":false,"error":"Command plugin:shell|open not found"})");
  const PermissionSet guarded{.app_commands_guarded = true};
  EXPECT_EQ(page_call_text(nullptr, R"({"cmd":"list_patients"})", guarded),
            R"({"ok":false,"error":"Command list_patients not allowed by ACL"})");
}

}  // namespace
}  // namespace lgv
