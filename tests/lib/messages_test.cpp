// Rejection texts and the printing of offending values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lib/arg_messages.hpp"

namespace lgv {
namespace {

using nlohmann::json;

// A JSON input and the exact text describe_value must print for it.
struct ValueCase {
  const char* json_text;
  const char* printed;
};

// Integers print as integer with the value in backticks, and -0 prints as 0. Floats always keep a
// fractional part and are written in positional digits, never with an exponent. A value past the
// 64-bit unsigned range parses as a float. Strings are requoted, with control bytes and 0x7f
// escaped, and arrays and objects print only as sequence and map.
TEST(DescribeValue, PrintsEachKindOfValue) {
  const ValueCase cases[] = {
      {"null", "null"},
      {"true", "boolean `true`"},
      {"false", "boolean `false`"},
      {"5", "integer `5`"},
      {"0", "integer `0`"},
      {"-0", "integer `0`"},
      {"-2147483649", "integer `-2147483649`"},
      {"18446744073709551615", "integer `18446744073709551615`"},
      {"-9223372036854775808", "integer `-9223372036854775808`"},
      {"45.0", "floating point `45.0`"},
      {"6e1", "floating point `60.0`"},
      {"4.5", "floating point `4.5`"},
      {"60.5", "floating point `60.5`"},
      {"-1.5", "floating point `-1.5`"},
      {"-0.0", "floating point `-0.0`"},
      {"0.1", "floating point `0.1`"},
      {"1e-7", "floating point `0.0000001`"},
      {"1e21", "floating point `1000000000000000000000.0`"},
      {"123456.789", "floating point `123456.789`"},
      {"18446744073709551616", "floating point `18446744073709552000.0`"},
      {R"("60")", R"(string "60")"},
      {R"("")", R"(string "")"},
      {R"("a\"b\\c")", R"(string "a\"b\\c")"},
      {R"("t\tn\nr\r")", R"(string "t\tn\nr\r")"},
      {R"("\u0000\u0001\u001f\u007f")", R"(string "\0\u{1}\u{1f}\u{7f}")"},
      {R"("青岚/é")", R"(string "青岚/é")"},
      {"[1,2]", "sequence"},
      {"[]", "sequence"},
      {R"({"a":1})", "map"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(msg::describe_value(json::parse(c.json_text)), c.printed) << c.json_text;
  }
  // 1.5e300 is 15 followed by 299 zeros, so the printed float has 301 digits before ".0".
  EXPECT_EQ(msg::describe_value(json::parse("1.5e300")),
            "floating point `15" + std::string(299, '0') + ".0`");
}

// Each message builder fills in a fixed template. invalid_value describes its value through
// describe_value, so 256 prints as integer `256`.
TEST(Messages, EachTextIsExact) {
  EXPECT_EQ(msg::rejection("patientId", "list_visits", "REASON"),
            "invalid args `patientId` for command `list_visits`: REASON");
  EXPECT_EQ(msg::missing_key("list_visits", "patientId"),
            "command list_visits missing required key patientId");
  EXPECT_EQ(msg::bytes_payload("get_patient", "id"),
            "command get_patient expected a value for key id but the IPC call used a bytes payload");
  // invalid_type also goes through describe_value, which prints null bare, with no kind word or
  // backticks.
  EXPECT_EQ(msg::invalid_type(json(nullptr), "a string"), "invalid type: null, expected a string");
  EXPECT_EQ(msg::invalid_value(json::parse("256"), "u8"), "invalid value: integer `256`, expected u8");
  EXPECT_EQ(msg::invalid_length(0, "struct VisitCreate with 12 elements"),
            "invalid length 0, expected struct VisitCreate with 12 elements");
  EXPECT_EQ(msg::missing_field("patient_id"), "missing field `patient_id`");
  EXPECT_EQ(msg::not_found("listPatients"), "Command listPatients not found");
  EXPECT_EQ(msg::not_allowed("plugin:event|listen"), "Command plugin:event|listen not allowed by ACL");
  EXPECT_EQ(msg::missing_state("list_patients"),
            "state not managed for field `db` on command `list_patients`. You must call "
            "`.manage()` before using this command");
}

}  // namespace
}  // namespace lgv
