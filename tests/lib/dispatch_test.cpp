// Name matching, argument decoding order and the rejection texts of the command table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "db_fixture.hpp"
#include "lib/dispatch.hpp"
#include "lib/page_call.hpp"

namespace lgv {
namespace {

using nlohmann::json;

class Dispatch : public test::DbFixture {};

TEST_F(Dispatch, NamesMatchExactly) {
  const json args = json::object();
  for (const char* name : {"List_patients", "list_patients ", "listPatients", "", "list_patient",
                           "LIST_PATIENTS", "list_patients\n"}) {
    // Names must match exactly. Case changes, trailing space or newline, camelCase, prefixes and
    // the empty name all find no handler.
    EXPECT_FALSE(dispatch_command(&db(), name, CommandArgs::json(args))) << name;
  }
  // Through the page path, an unknown name is "not found", while any name starting with "plugin:"
  // is refused by the ACL, even when the rest is a known command.
  EXPECT_EQ(err("listPatients"), "Command listPatients not found");
  EXPECT_EQ(err("plugin:event|listen"), "Command plugin:event|listen not allowed by ACL");
  EXPECT_EQ(err("plugin:list_patients"), "Command plugin:list_patients not allowed by ACL");
  EXPECT_TRUE(dispatch_command(&db(), "list_patients", CommandArgs::json(args)));
}

TEST_F(Dispatch, MissingStateRefusesEveryKnownCommand) {
  const json args = json::parse(R"({"id":5})");
  // With no database, every known command still answers, with the state error. For get_patient the
  // args {"id":5} would be rejected as a non-string, so the state check runs before argument
  // decoding.
  for (const char* name : {"list_patients", "get_patient", "open_claim_folder"}) {
    auto answer = dispatch_command(nullptr, name, CommandArgs::json(args));
    ASSERT_TRUE(answer) << name;
    EXPECT_EQ(*answer,
              (CommandAnswer{false, "state not managed for field `db` on command `" + std::string(name) +
                                        "`. You must call `.manage()` before using this command"}));
  }
  // An unknown name with no database still finds no handler, and page_call turns that into "not
  // found".
  EXPECT_FALSE(dispatch_command(nullptr, "nope", CommandArgs::json(args)));
  EXPECT_EQ(page_call(nullptr, "nope", args), R"({"ok":false,"error":"Command nope not found"})");
}

// One expected refusal: the command, its argument JSON text and the exact error.
struct Rejection {
  const char* cmd;
  const char* args;
  const char* error;
};

// Errors read "invalid args `key` for command `cmd`: reason". Keys are decoded in a fixed order
// and only the first failure is reported: in reschedule_session a bad scheduledDate wins over a
// bad durationMin, and for update_visit_billing a bad visitId wins over a bad data. Array
// arguments count as missing keys, and snake_case names do not stand in for camelCase keys. i32
// fields refuse integers just outside the range and any float, even 60.0. Byte arrays stop at the
// first element outside 0..255, so [1,"x",300] reports "x".
TEST_F(Dispatch, RejectionsNameKeyCommandAndReason) {
  const Rejection cases[] = {
      {"list_visits", R"({"patient_id":"p"})",
       "invalid args `patientId` for command `list_visits`: command list_visits missing required key "
       "patientId"},
      {"list_visits", R"(["p"])",
       "invalid args `patientId` for command `list_visits`: command list_visits missing required key "
       "patientId"},
      {"reschedule_session", R"(["s","2024-01-01"])",
       "invalid args `sessionId` for command `reschedule_session`: command reschedule_session missing "
       "required key sessionId"},
      {"get_patient", R"({"id":5})",
       "invalid args `id` for command `get_patient`: invalid type: integer `5`, expected a string"},
      {"get_patient", R"({"id":null})",
       "invalid args `id` for command `get_patient`: invalid type: null, expected a string"},
      {"get_patient", R"("id")",
       "invalid args `id` for command `get_patient`: command get_patient missing required key id"},
      {"update_patient", R"({"id":7})",
       "invalid args `id` for command `update_patient`: invalid type: integer `7`, expected a string"},
      {"update_patient", R"({"id":"p"})",
       "invalid args `data` for command `update_patient`: command update_patient missing required key data"},
      {"add_plan_session", R"({"patientId":"p","scheduledDate":"d"})",
       "invalid args `planId` for command `add_plan_session`: command add_plan_session missing required key "
       "planId"},
      {"add_plan_session",
       R"({"planId":"t","patientId":"p","kind":"k","scheduledDate":"d","scheduledTime":9})",
       "invalid args `scheduledTime` for command `add_plan_session`: invalid type: integer `9`, expected a "
       "string"},
      {"reschedule_session", R"({"sessionId":"s","scheduledDate":"d","durationMin":2147483648})",
       "invalid args `durationMin` for command `reschedule_session`: invalid value: integer `2147483648`, "
       "expected i32"},
      {"reschedule_session", R"({"sessionId":"s","scheduledDate":"d","durationMin":-2147483649})",
       "invalid args `durationMin` for command `reschedule_session`: invalid value: integer `-2147483649`, "
       "expected i32"},
      {"reschedule_session", R"({"sessionId":"s","scheduledDate":"d","durationMin":60.5})",
       "invalid args `durationMin` for command `reschedule_session`: invalid type: floating point `60.5`, "
       "expected i32"},
      {"reschedule_session", R"({"sessionId":"s","scheduledDate":"d","durationMin":60.0})",
       "invalid args `durationMin` for command `reschedule_session`: invalid type: floating point `60.0`, "
       "expected i32"},
      {"reschedule_session", R"({"sessionId":"s","scheduledDate":"d","durationMin":"60"})",
       "invalid args `durationMin` for command `reschedule_session`: invalid type: string \"60\", expected "
       "i32"},
      {"reschedule_session", R"({"sessionId":"s","scheduledDate":"d","durationMin":true})",
       "invalid args `durationMin` for command `reschedule_session`: invalid type: boolean `true`, expected "
       "i32"},
      {"reschedule_session", R"({"sessionId":"s","scheduledDate":1,"durationMin":true})",
       "invalid args `scheduledDate` for command `reschedule_session`: invalid type: integer `1`, expected a "
       "string"},
      {"save_insurance_card", R"({"patientId":"p","side":"front","fileBytes":[0,255,256],"extension":"jpg"})",
       "invalid args `fileBytes` for command `save_insurance_card`: invalid value: integer `256`, expected "
       "u8"},
      {"save_insurance_card", R"({"patientId":"p","side":"front","fileBytes":[-1],"extension":"jpg"})",
       "invalid args `fileBytes` for command `save_insurance_card`: invalid value: integer `-1`, expected "
       "u8"},
      {"save_insurance_card", R"({"patientId":"p","side":"front","fileBytes":[1.5],"extension":"jpg"})",
       "invalid args `fileBytes` for command `save_insurance_card`: invalid type: floating point `1.5`, "
       "expected u8"},
      {"save_insurance_card", R"({"patientId":"p","side":"front","fileBytes":[1,"x",300]})",
       "invalid args `fileBytes` for command `save_insurance_card`: invalid type: string \"x\", expected u8"},
      {"save_insurance_card", R"({"patientId":"p","side":"front","fileBytes":[null]})",
       "invalid args `fileBytes` for command `save_insurance_card`: invalid type: null, expected u8"},
      {"save_insurance_card", R"({"patientId":"p","side":"front","fileBytes":"AAEC","extension":"jpg"})",
       "invalid args `fileBytes` for command `save_insurance_card`: invalid type: string \"AAEC\", expected "
       "a sequence"},
      {"save_insurance_card", R"({"patientId":"p","side":"front","fileBytes":{}})",
       "invalid args `fileBytes` for command `save_insurance_card`: invalid type: map, expected a sequence"},
      {"save_insurance_card", R"({"patientId":"p","side":"front","fileBytes":[]})",
       "invalid args `extension` for command `save_insurance_card`: command save_insurance_card missing "
       "required key extension"},
      {"save_patient_file_bytes", R"({"patientId":"p","filename":"f","fileBytes":null})",
       "invalid args `fileBytes` for command `save_patient_file_bytes`: invalid type: null, expected a "
       "sequence"},
      {"create_treatment_plan", R"({"data":{}})",
       "invalid args `data` for command `create_treatment_plan`: missing field `patient_id`"},
      {"create_treatment_plan", R"({})",
       "invalid args `data` for command `create_treatment_plan`: command create_treatment_plan missing "
       "required key data"},
      {"update_treatment_plan", R"({"data":null})",
       "invalid args `data` for command `update_treatment_plan`: invalid type: null, expected struct "
       "TreatmentPlanUpdate"},
      {"update_visit_billing", R"({"visitId":3,"data":5})",
       "invalid args `visitId` for command `update_visit_billing`: invalid type: integer `3`, expected a "
       "string"},
      {"update_visit_billing", R"({"visitId":"v","data":null})",
       "invalid args `data` for command `update_visit_billing`: invalid type: null, expected struct "
       "VisitBillingUpdate"},
      {"upsert_clinic_profile", R"({"data":"x"})",
       "invalid args `data` for command `upsert_clinic_profile`: invalid type: string \"x\", expected struct "
       "ClinicProfileUpdate"},
      {"create_visit", R"({"data":[]})",
       "invalid args `data` for command `create_visit`: invalid length 0, expected struct VisitCreate with "
       "12 elements"},
      {"save_claim_file", R"({"patientId":"p","filename":"f","content":["x"]})",
       "invalid args `content` for command `save_claim_file`: invalid type: sequence, expected a string"},
      {"list_sessions_in_range", R"({"start":"2024-01-01"})",
       "invalid args `end` for command `list_sessions_in_range`: command list_sessions_in_range missing "
       "required key end"},
  };
  // On failure, prints the command and arguments alongside the mismatch.
  for (const auto& c : cases) EXPECT_EQ(err(c.cmd, c.args), c.error) << c.cmd << " " << c.args;
}

TEST_F(Dispatch, RawBytePayload) {
  // A bytes payload has no keys, so a command that needs one is refused with this message.
  EXPECT_EQ(page_call_bytes(&db(), "get_patient"),
            R"({"ok":false,"error":"invalid args `id` for command `get_patient`: command )"
            R"(get_patient expected a value for key id but the IPC call used a bytes payload"})");
  // Commands without arguments never read them.
  for (const char* name : {"list_patients", "get_patient_count", "get_clinic_profile"}) {
    auto answer = json::parse(page_call_bytes(&db(), name));
    EXPECT_EQ(answer["ok"], true) << name << answer.dump();
  }
}

TEST_F(Dispatch, ArgumentsWithoutArgumentsAreNeverRead) {
  // Argument-less commands ignore non-object arguments and even a stray "db" key.
  for (const char* args : {"[1,2]", "\"x\"", "null", "5", R"({"data":{"bad":1},"db":1})"}) {
    EXPECT_EQ(call("list_patients", args)["ok"], true) << args;
    EXPECT_EQ(call("get_clinic_profile", args)["ok"], true) << args;
  }
}

TEST(PageCallText, RequestEnvelope) {
  // The request text is checked in this order: valid JSON, then an object, then a string cmd, then
  // the ACL prefix, and only then the database state.
  EXPECT_EQ(page_call_text(nullptr, "not json"), R"({"ok":false,"error":"invalid request: not JSON"})");
  EXPECT_EQ(page_call_text(nullptr, "[]"), R"({"ok":false,"error":"invalid request: not an object"})");
  EXPECT_EQ(page_call_text(nullptr, R"({"cmd":5})"),
            R"({"ok":false,"error":"invalid request: \"cmd\" must be a string"})");
  EXPECT_EQ(page_call_text(nullptr, R"({"cmd":"plugin:x"})"),
            R"({"ok":false,"error":"Command plugin:x not allowed by ACL"})");
  EXPECT_EQ(page_call_text(nullptr, R"({"cmd":"get_patient","args":{"id":"x"}})"),
            R"({"ok":false,"error":"state not managed for field `db` on command `get_patient`. )"
            R"(You must call `.manage()` before using this command"})");
  // ok_envelope embeds the value text verbatim, while error_envelope escapes quotes and newlines
  // in the message.
  EXPECT_EQ(ok_envelope("[1]"), R"({"ok":true,"value":[1]})");
  EXPECT_EQ(error_envelope("a\"b\n"), R"({"ok":false,"error":"a\"b\n"})");
}

}  // namespace
}  // namespace lgv
