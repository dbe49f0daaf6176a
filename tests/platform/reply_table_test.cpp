// The bridge's column form of large list answers: which envelopes take it, and that the rows made
// back from it (as the injected invoke makes them) equal the envelope's value, key order included.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/reply_table.hpp"

namespace {

using Json = nlohmann::ordered_json;

// The injected invoke's rows(), in C++: each key set in its order on a fresh object.
Json rows_of(const Json& reply) {
  // "rows" is the row count, and "keys" and "cols" are parallel arrays with one column for each
  // key.
  const std::size_t n = reply.at("rows").get<std::size_t>();
  Json out = Json::array();
  // All row objects are created first and keys are added column by column. Each row's key order
  // therefore follows "keys", which is what the comparison with the original value checks.
  for (std::size_t r = 0; r < n; ++r) out.push_back(Json::object());
  const auto& keys = reply.at("keys");
  const auto& cols = reply.at("cols");
  for (std::size_t c = 0; c < keys.size(); ++c) {
    const std::string key = keys[c];
    const auto& col = cols[c];
    for (std::size_t r = 0; r < n; ++r) {
      // Column tags: 0 holds one value shared by every row. 1 holds a list of distinct values plus
      // one index per row into that list. Any other tag holds each row's own value in row order.
      // Example: [1,["herb_refill","acupuncture"],[0,1,1]] gives herb_refill for row 0 and
      // acupuncture for rows 1 and 2.
      switch (col[0].get<int>()) {
        case 0:
          out[r][key] = col[1];
          break;
        case 1:
          out[r][key] = col[1][col[2][r].get<std::size_t>()];
          break;
        default:
          out[r][key] = col[1][r];
      }
    }
  }
  return out;
}

// Joins the row texts verbatim into a success envelope without parsing them, so malformed or
// duplicate-key text reaches table_reply exactly as written.
std::string envelope(const std::vector<std::string>& rows) {
  std::string out = R"({"ok":true,"value":[)";
  for (std::size_t i = 0; i < rows.size(); ++i) out += (i ? "," : "") + rows[i];
  return out + "]}";
}

// Each row's text, with the row's number in it so no two rows are alike.
std::vector<std::string> many(std::size_t n, const std::string& head, const std::string& tail = "}") {
  std::vector<std::string> rows;
  // Example: many(2, R"({"id":)") gives {"id":0} and {"id":1}.
  for (std::size_t i = 0; i < n; ++i) rows.push_back(head + std::to_string(i) + tail);
  return rows;
}

// With a floor of 0, table_reply must decline anything but a nonempty list of objects that share
// one nonempty key set in one order. The text must have no spaces between rows, and the list must
// end the envelope exactly. Declining means returning no value. Keys that are escaped, empty,
// "__proto__", or contain spaces, dashes or non-ASCII characters also make it decline, as do
// malformed values.
TEST(TableReply, LeavesEverythingButListsOfLikeObjectsAsTheyAre) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"an error", R"({"ok":false,"error":"Patient not found"})"},
      {"one object", R"({"ok":true,"value":{"id":"a","name":"x"}})"},
      {"null", R"({"ok":true,"value":null})"},
      {"an empty list", R"({"ok":true,"value":[]})"},
      {"a list of strings", R"({"ok":true,"value":["a","b"]})"},
      {"a list of lists", R"({"ok":true,"value":[[1],[2]]})"},
      {"empty objects", R"({"ok":true,"value":[{},{}]})"},
      {"a key missing", envelope({R"({"a":1,"b":2})", R"({"a":1})"})},
      {"a key more", envelope({R"({"a":1})", R"({"a":1,"b":2})"})},
      {"another key", envelope({R"({"a":1,"b":2})", R"({"a":1,"c":2})"})},
      {"keys in another order", envelope({R"({"a":1,"b":2})", R"({"b":2,"a":1})"})},
      {"an object among the rows", envelope({R"({"a":1})", R"([1])"})},
      {"a key twice", envelope({R"({"a":1,"a":2})", R"({"a":1,"a":2})"})},
      {"__proto__ as a key", envelope({R"({"__proto__":1})", R"({"__proto__":2})"})},
      {"an escaped key", envelope({R"({"a\u0062":1})", R"({"a\u0062":2})"})},
      {"a key with a space", envelope({R"({"a b":1})", R"({"a b":2})"})},
      {"a key with a dash", envelope({R"({"a-b":1})", R"({"a-b":2})"})},
      {"a non-ASCII key", envelope({R"({"名":1})", R"({"名":2})"})},
      {"an empty key", envelope({R"({"":1})", R"({"":2})"})},
      {"white space", R"({"ok":true,"value":[{"a":1}, {"a":2}]})"},
      {"a word that is no value", envelope({R"({"a":nil})", R"({"a":1})"})},
      {"an unclosed string", R"({"ok":true,"value":[{"a":"x}]})"},
      {"an unclosed object in a value", envelope({R"({"a":{"b":1})", R"({"a":1})"})},
      {"a bracket that closes nothing", envelope({R"({"a":{"b":1]})", R"({"a":1})"})},
      {"something after the list", R"({"ok":true,"value":[{"a":1},{"a":2}],"more":1})"},
      {"something after the envelope", R"({"ok":true,"value":[{"a":1},{"a":2}]} )"},
      {"a cut envelope", R"({"ok":true,"value":[{"a":1},{"a":2})"},
  };
  for (const auto& [what, text] : cases) {
    EXPECT_FALSE(lgv::table_reply(text, 0).has_value()) << what;
  }
}

// The second argument is a minimum text length, inclusive: a text exactly that long takes the
// column form, and a floor one byte higher does not. The default floor is above the length of this
// 50-row text.
TEST(TableReply, SmallAnswersCrossAsRows) {
  const std::string text = envelope(many(50, R"({"id":)"));
  EXPECT_FALSE(lgv::table_reply(text, text.size() + 1).has_value());
  EXPECT_TRUE(lgv::table_reply(text, text.size()).has_value());
  EXPECT_FALSE(lgv::table_reply(text).has_value()) << "the default floor keeps short lists as rows";
}

// Rows rebuilt from the reply must dump to the same text as the parsed value. This covers escapes,
// non-ASCII text, nested objects and lists, values that change kind from row to row, and keys
// ordinary objects already have. The reply carries columns in place of "value".
TEST(TableReply, RowsMadeBackEqualTheValue) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"one row", {R"({"id":"a","n":1})"}},
      {"sessions of a plan",
       many(
           400, R"({"id":"s-)",
           R"(","plan_id":"p1","kind":"acupuncture","scheduled_date":"2027-01-01","duration_min":60,"notes":null})")},
      {"every kind of scalar",
       {R"({"s":"x","i":-12,"f":1.5e-7,"e":2E+3,"t":true,"f2":false,"z":null})",
        R"({"s":"","i":0,"f":-0.25,"e":1e300,"t":false,"f2":true,"z":null})"}},
      {"text that needs escapes and is not ASCII",
       {R"({"name":"黄芪 \"Huang Qi\"","note":"line\nnext\ttab \\ back\\","mark":"\u0001 \u00e9 \ud83c\udf3f 🌿"})",
        R"({"name":"\\","note":"\\\"","mark":"</script>"})",
        R"({"name":"\\","note":"\\\"","mark":"</script>"})"}},
      {"objects and lists as values",
       {R"({"id":1,"formula":{"herbs":[{"herb":"当归","g":9}]},"tags":["a","]"],"empty":{}})",
        R"({"id":2,"formula":{"herbs":[{"herb":"当归","g":9}]},"tags":["a","]"],"empty":{}})",
        R"({"id":3,"formula":{"herbs":[]},"tags":[],"empty":{}})"}},
      {"a value of one kind in one row and another in the next",
       {R"({"v":"1"})", R"({"v":1})", R"({"v":[1]})", R"({"v":{"1":1}})", R"({"v":null})"}},
      {"keys that objects already have",
       {R"({"constructor":1,"toString":"x"})", R"({"constructor":2,"toString":"y"})"}},
  };
  for (const auto& [what, rows] : cases) {
    const std::string text = envelope(rows);
    // A floor of 0 makes even a single row take the column form.
    const auto table = lgv::table_reply(text, 0);
    ASSERT_TRUE(table.has_value()) << what;
    const Json reply = Json::parse(*table);
    EXPECT_EQ(reply.at("ok"), true) << what;
    EXPECT_FALSE(reply.contains("value")) << what;
    // Both sides are ordered_json dumps, so member order must match as well as content.
    EXPECT_EQ(rows_of(reply).dump(), Json::parse(text).at("value").dump()) << what;
  }
}

// A value equal in every row is stored once with tag 0. Distinct values get tag 2, and a few
// repeated strings get tag 1 with indexes. An object column gets tag 2 even when every row's
// object is equal.
TEST(TableReply, RepeatedScalarsOnceAndObjectsNeverShared) {
  const std::string text =
      envelope(many(100, R"({"id":")", R"(","plan":"p1","kind":"k)" + std::string("\",\"f\":{\"a\":1}}")));
  const Json reply = Json::parse(*lgv::table_reply(text, 0));
  EXPECT_EQ(reply.at("keys"), Json::parse(R"(["id","plan","kind","f"])"));
  const auto& cols = reply.at("cols");
  EXPECT_EQ(cols[0][0], 2) << "unique ids, each in turn";
  EXPECT_EQ(cols[1], Json::parse(R"([0,"p1"])")) << "one value for every row";
  EXPECT_EQ(cols[2], Json::parse(R"([0,"k"])"));
  EXPECT_EQ(cols[3][0], 2) << "an object is each row's own";

  std::vector<std::string> rows;
  for (int i = 0; i < 100; ++i)
    rows.push_back(R"({"kind":")" + std::string(i % 3 ? "acupuncture" : "herb_refill") + "\"}");
  const Json two = Json::parse(*lgv::table_reply(envelope(rows), 0));
  EXPECT_EQ(two.at("cols")[0][0], 1);
  EXPECT_EQ(two.at("cols")[0][1], Json::parse(R"(["herb_refill","acupuncture"])"));
  // The 100-row text, with its shared plan, kind and object, must shrink to under half its length.
  EXPECT_LT(lgv::table_reply(text, 0)->size(), text.size() / 2);
}

}  // namespace
