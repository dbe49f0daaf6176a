// The column form of large list answers: the rows made back from it (as the injected invoke makes
// them) equal the rows, key order included, and the rows form written from the same cells is the
// row writer's own text.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lib/list_columns.hpp"
#include "table_rows.hpp"

namespace {

using Json = nlohmann::ordered_json;
using Cells = std::vector<std::vector<std::string>>;

// A table to test: its keys and, for each row, one cell per key, each cell already in JSON form
// (quoted string, number, true or null).
struct Case {
  const char* what;
  std::vector<std::string_view> keys;
  Cells rows;
};

// Feeds the cells one at a time through add(k, cell) and closes each row with end_row; add takes
// the column index, not the key.
lgv::ListColumns table_of(const Case& c) {
  lgv::ListColumns table{c.keys};
  for (const auto& row : c.rows) {
    for (std::size_t k = 0; k < row.size(); ++k) table.add(k, row[k]);
    table.end_row();
  }
  return table;
}

// The rows as a row-by-row writer writes them.
std::string rows_text(const Case& c) {
  std::string out = "[";
  for (std::size_t r = 0; r < c.rows.size(); ++r) {
    out += r ? ",{" : "{";
    for (std::size_t k = 0; k < c.keys.size(); ++k)
      out += (k ? ",\"" : "\"") + std::string{c.keys[k]} + "\":" + c.rows[r][k];
    out += '}';
  }
  return out + "]";
}

// write_table writes members without the enclosing braces, so they are added here before parsing,
// as ordered_json to keep key order.
Json table_json(const lgv::ListColumns& table) {
  std::string text = "{";
  table.write_table(text);
  return Json::parse(text + "}");
}

// Builds n rows by calling row with each index, starting from 0.
Cells numbered(std::size_t n, const std::function<std::vector<std::string>(std::size_t)>& row) {
  Cells rows;
  for (std::size_t i = 0; i < n; ++i) rows.push_back(row(i));
  return rows;
}

// Adds quotes without escaping, so it only suits text that needs none.
std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

TEST(ListColumns, RowsMadeBackEqualTheRows) {
  const std::vector<Case> cases = {
      {"no rows", {"id"}, {}},
      {"one row", {"id", "n"}, {{R"("a")", "1"}}},
      {"sessions of a plan",
       {"id", "plan_id", "kind", "scheduled_date", "duration_min", "notes"},
       numbered(400,
                [](std::size_t i) {
                  // Ids are all distinct, plan_id is the same everywhere, kind and duration_min
                  // change with i % 3, and the date cycles through 20 values, which gives columns
                  // of every sort.
                  return std::vector<std::string>{quoted("s-" + std::to_string(i)),
                                                  R"("p1")",
                                                  i % 3 ? R"("acupuncture")" : R"("herb_refill")",
                                                  quoted("2027-01-" + std::to_string(10 + i % 20)),
                                                  i % 3 ? "60" : "null",
                                                  "null"};
                })},
      {"text that needs escapes and is not ASCII",
       {"name", "note", "mark"},
       {{R"("黄芪 \"Huang Qi\"")", R"("line\nnext\ttab \\ back\\")", R"("\u0001 é 🌿")"},
        {R"("\\")", R"("\\\"")", R"("</script>")"},
        {R"("\\")", R"("\\\"")", R"("</script>")"}}},
      {"a value of one kind in one row and another in the next",
       {"v"},
       {{R"("1")"}, {"1"}, {"-12"}, {"null"}, {"true"}}},
      {"keys that objects already have", {"constructor", "toString"}, {{"1", R"("x")"}, {"2", R"("y")"}}},
      // Repeats that stop paying part way: the column is kept whole from then on.
      {"a column that repeats, then holds a new value each row",
       {"v"},
       numbered(600,
                [](std::size_t i) { return std::vector<std::string>{std::to_string(i < 200 ? i % 2 : i)}; })},
      // Few enough while stepping, too many for the whole list.
      {"a column with a distinct value every third row",
       {"v", "w"},
       numbered(300,
                [](std::size_t i) {
                  // i / 3 gives 0,0,0,1,1,1 and so on, so 100 distinct values in 300 rows.
                  return std::vector<std::string>{std::to_string(i / 3), R"("w")"};
                })},
  };
  // Each case runs three checks: write_rows gives the reference text, rows_json_size predicts its
  // length exactly, and the rows rebuilt from the table equal the parsed rows, order and key order
  // included.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = table_of(c);
    std::string rows;
    table.write_rows(rows);
    EXPECT_EQ(rows, rows_text(c));
    EXPECT_EQ(table.rows_json_size(), rows.size());
    EXPECT_EQ(lgv::test::rows_of_table(table_json(table)).dump(), Json::parse(rows).dump());
  }
}

TEST(ListColumns, RepeatedValuesOnceEachUniqueOnesInTurn) {
  // In these 100 rows, id differs in every row, plan never changes, kind takes two values, and v =
  // i / 3 takes 34.
  const Case sessions{"", {"id", "plan", "kind", "v"}, numbered(100, [](std::size_t i) {
                        return std::vector<std::string>{quoted("s-" + std::to_string(i)), R"("p1")",
                                                        i % 3 ? R"("acupuncture")" : R"("herb_refill")",
                                                        std::to_string(i / 3)};
                      })};
  const auto table = table_of(sessions);
  const Json reply = table_json(table);
  EXPECT_EQ(reply.at("rows"), 100);
  EXPECT_EQ(reply.at("keys"), Json::parse(R"(["id","plan","kind","v"])"));
  const auto& cols = reply.at("cols");
  // The first entry of each column is a tag: 2 here and for v, 0 for the constant plan, and 1 for
  // kind, whose distinct values follow it.
  EXPECT_EQ(cols[0][0], 2) << "unique ids, each in turn";
  EXPECT_EQ(cols[1], Json::parse(R"([0,"p1"])")) << "one value for every row";
  EXPECT_EQ(cols[2][0], 1);
  // Row 0 has i % 3 == 0, so herb_refill is met first and is listed before acupuncture.
  EXPECT_EQ(cols[2][1], Json::parse(R"(["herb_refill","acupuncture"])")) << "in the order first met";
  // i / 3 for i below 100 runs from 0 to 33, which is 34 values.
  EXPECT_EQ(cols[3][0], 2) << "34 values in 100 rows do not pay";
  // The whole reply, keys and tags included, must be under half the size of the row text.
  EXPECT_LT(reply.dump().size(), table.rows_json_size() / 2);
}

}  // namespace
