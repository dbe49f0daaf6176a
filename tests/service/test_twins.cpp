// English twins of the reference data: the rule for one record, and the start-up check that
// refuses reference data with a twin missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "reference.h"
#include "service_fixture.h"
#include "twins.h"

namespace lgv::service::testing {
namespace {

using twins::Shape;

// preparation is listed with no shape, symptoms as a list and modifications as an object; the
// messages show that each twin is the field name with "_en" added.
constexpr twins::Field kFields[] = {
    {"preparation"}, {"symptoms", Shape::list}, {"modifications", Shape::object}};

TEST(Twins, EachChineseFieldNeedsAnEnglishTwinOfItsShape) {
  struct Case {
    const char* name;
    json record;
    std::string problem;  // empty: accepted
  };
  // The cases follow the rules in turn. A present Chinese field needs a non-null twin. A text twin
  // must be non-blank with no Chinese. A list twin needs one entry per entry, none Chinese. An
  // object twin needs one entry per entry, with no Chinese key.
  const Case cases[] = {
      {"all twins",
       {{"preparation", "水煎服"},
        {"preparation_en", "Decocted in water"},
        {"symptoms", {"口苦"}},
        {"symptoms_en", {"Bitter taste"}},
        {"modifications", {{"渴", "加天花粉"}}},
        {"modifications_en", {{"Thirst", "Add Tian Hua Fen"}}}},
       ""},
      {"absent fields need nothing", json::object(), ""},
      {"missing text twin",
       {{"preparation", "水煎服"}},
       "\"preparation\" has no English twin \"preparation_en\""},
      {"null twin",
       {{"preparation", "水煎服"}, {"preparation_en", nullptr}},
       "\"preparation\" has no English twin \"preparation_en\""},
      {"empty twin",
       {{"preparation", "水煎服"}, {"preparation_en", " "}},
       "\"preparation_en\" must be an English text"},
      {"Chinese left in the twin",
       {{"preparation", "水煎服"}, {"preparation_en", "水煎服"}},
       "\"preparation_en\" must be an English text"},
      {"list one short",
       {{"symptoms", {"口苦", "咽干"}}, {"symptoms_en", {"Bitter taste"}}},
       "\"symptoms_en\" must hold one English text for each entry of \"symptoms\""},
      {"list with Chinese",
       {{"symptoms", {"口苦"}}, {"symptoms_en", {"口苦"}}},
       "\"symptoms_en\" must hold English texts only"},
      {"object one short",
       {{"modifications", {{"渴", "加天花粉"}, {"喘", "加杏仁"}}}, {"modifications_en", {{"Thirst", "Add"}}}},
       "\"modifications_en\" must hold one English entry for each entry of \"modifications\""},
      {"object with a Chinese key",
       {{"modifications", {{"渴", "加天花粉"}}}, {"modifications_en", {{"渴", "Add Tian Hua Fen"}}}},
       "\"modifications_en\" must hold English texts only"},
  };
  for (const auto& c : cases) {
    // check takes the record as mutable and may add twins to it, as the next test shows, so each
    // case works on a copy.
    json record = c.record;
    auto problem = twins::check(record, kFields);
    // An accepted record returns no problem, which value_or turns into "" to match an empty
    // expected problem.
    EXPECT_EQ(problem.value_or(""), c.problem) << c.name;
  }
}

// A field with no Chinese in it gets its twin copied from itself and no problem is reported; the
// en dash in "3–9 g" does not count as Chinese.
TEST(Twins, ATextWithoutChineseIsItsOwnTwin) {
  json record = {{"preparation", "3–9 g"}, {"symptoms", {"fever"}}};
  EXPECT_FALSE(twins::check(record, kFields));
  EXPECT_EQ(record["preparation_en"], "3–9 g");
  EXPECT_EQ(record["symptoms_en"], json({"fever"}));
}

// The shipped reference data with formulas.json replaced by a small fixture.
class BadFixture : public ::testing::Test {
 protected:
  // Copies the whole shipped reference folder, so every file except formulas.json is the real one.
  void SetUp() override {
    dir_ = make_temp_dir();
    std::filesystem::copy(LGV_SERVICE_DATA_DIR, dir_ / "ref");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Replaces formulas.json with a one-element array; the temporary stream writes and closes at the
  // end of the statement.
  void write_formula(json formula) {
    std::ofstream(dir_ / "ref" / "formulas.json") << json::array({formula}).dump();
  }
  // A formula whose dosage_form and preparation each sit beside an English twin, so a test can
  // break exactly one rule.
  static json good_formula() {
    return {{"id", "si-jun-zi-tang"},
            {"name_cn", "四君子汤"},
            {"name_en", "Four Gentlemen Decoction"},
            {"pinyin", "Si Jun Zi Tang"},
            {"composition", {{{"herb", "人参"}, {"dosage", "9 g"}}}},
            {"dosage_form", "汤剂"},
            {"dosage_form_en", "Decoction"},
            {"preparation", "水煎服"},
            {"preparation_en", "Decocted in water"}};
  }
  std::filesystem::path dir_;
};

TEST_F(BadFixture, AMissingTwinIsNamedWithItsFileRecordAndField) {
  json f = good_formula();
  f.erase("preparation_en");
  write_formula(f);
  // The message must name the file, the formula's 1-based position with its Chinese name, and the
  // field's problem.
  auto ref = load_reference(dir_ / "ref");
  ASSERT_FALSE(ref);
  EXPECT_NE(
      ref.error().find(
          "formulas.json: formula 1 (四君子汤): \"preparation\" has no English twin \"preparation_en\""),
      std::string::npos)
      << ref.error();
}

TEST_F(BadFixture, TheServiceRefusesToStartAndSaysWhy) {
  json f = good_formula();
  // Breaks the list rule from the first test, now reached through service start-up instead of
  // check.
  f["symptoms"] = {"口苦", "咽干"};
  f["symptoms_en"] = {"Bitter taste"};
  write_formula(f);
  Config config = test_config();
  // Both folders point into the temporary folder, so the broken reference data is used and nothing
  // is written outside it.
  config.reference_dir = dir_ / "ref";
  config.data_dir = dir_ / "data";
  auto service = Service::create(config);
  ASSERT_FALSE(service);
  // Creation must fail, and its reason must carry the formula's name and the exact field problem.
  EXPECT_NE(service.error().find("四君子汤"), std::string::npos) << service.error();
  EXPECT_NE(service.error().find("\"symptoms_en\" must hold one English text for each entry of \"symptoms\""),
            std::string::npos)
      << service.error();
}

}  // namespace
}  // namespace lgv::service::testing
