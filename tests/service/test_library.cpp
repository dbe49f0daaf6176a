// The reference library: search rules, meridian filter, the screens' examples, comparison, classics.
#include <algorithm>
#include <fstream>
#include <map>

#include "service_fixture.h"
#include "text.h"

namespace lgv::service::testing {
namespace {

using Library = ServiceTest;

// Checks the reference library operations of the running service: herb, formula and acupoint
// search with its ranking, the meridian filter, the English twins, the formula comparison in both
// languages, and the classics search. Several tests read the service's own data files through
// load_data and check every record the service could name. The enc helper percent-encodes Chinese
// and spaced queries, and names flattens a result list to one field per entry. Results are judged
// mostly by their first entry, so ranking matters as much as matching.
json load_data(const std::string& file) {
  std::ifstream in(std::string(LGV_SERVICE_DATA_DIR) + "/" + file);
  return json::parse(in);
}

std::string enc(const std::string& s) {
  // Uses httplib's query-parameter encoder so that Chinese text, spaces and parentheses travel
  // percent-encoded.
  return httplib::detail::encode_query_param(s);
}

std::vector<std::string> names(const json& list, const char* key = "name_cn") {
  std::vector<std::string> out;
  // An entry that lacks the key yields an empty string rather than failing.
  for (const auto& e : list) out.push_back(e.value(key, ""));
  return out;
}

TEST_F(Library, EmptyOrBlankQueryListsEverything) {
  auto all = api_->get("/api/herbs/?");
  ASSERT_EQ(all.status, 200);
  EXPECT_GE(all.body.size(), 60u);
  // A query of two spaces counts as blank and lists as many herbs as no query.
  EXPECT_EQ(api_->get("/api/herbs/?q=%20%20").body.size(), all.body.size());
  EXPECT_GE(api_->get("/api/formulas/?").body.size(), 30u);
  EXPECT_GE(api_->get("/api/acupoints/?lang=en").body.size(), 80u);
}

TEST_F(Library, TheScreensExampleQueriesAllFindTheirRecord) {
  struct Case {
    std::string path, q, expected;
    const char* key;
  };
  // Each screen example must come back first. The queries are English, pinyin and Chinese names, a
  // partial Chinese name (枸杞 finds 枸杞子), acupoint codes, and a point's Chinese name, which must
  // give its code.
  const Case cases[] = {
      {"/api/herbs/", "Astragalus", "黄芪", "name_cn"},
      {"/api/herbs/", "Angelica", "当归", "name_cn"},
      {"/api/herbs/", "Ginseng", "人参", "name_cn"},
      {"/api/herbs/", "Lycium", "枸杞子", "name_cn"},
      {"/api/herbs/", "黄芪", "黄芪", "name_cn"},
      {"/api/herbs/", "当归", "当归", "name_cn"},
      {"/api/herbs/", "人参", "人参", "name_cn"},
      {"/api/herbs/", "枸杞", "枸杞子", "name_cn"},
      {"/api/formulas/", "Minor Bupleurum", "小柴胡汤", "name_cn"},
      {"/api/formulas/", "Four Gentlemen", "四君子汤", "name_cn"},
      {"/api/formulas/", "Bu Zhong Yi Qi", "补中益气汤", "name_cn"},
      {"/api/formulas/", "Liu Wei Di Huang", "六味地黄丸", "name_cn"},
      {"/api/formulas/", "小柴胡汤", "小柴胡汤", "name_cn"},
      {"/api/formulas/", "六味地黄丸", "六味地黄丸", "name_cn"},
      {"/api/acupoints/", "ST36", "ST36", "code"},
      {"/api/acupoints/", "LI4", "LI4", "code"},
      {"/api/acupoints/", "LR3", "LR3", "code"},
      {"/api/acupoints/", "SP6", "SP6", "code"},
      {"/api/acupoints/", "足三里", "ST36", "code"},
      {"/api/acupoints/", "三阴交", "SP6", "code"},
  };
  for (const auto& c : cases) {
    auto r = api_->get(c.path + "?q=" + enc(c.q));
    ASSERT_EQ(r.status, 200) << c.q;
    ASSERT_FALSE(r.body.empty()) << c.q;
    EXPECT_EQ(r.body[0].value(c.key, ""), c.expected) << c.q;
  }
}

TEST_F(Library, SearchIsCaseInsensitiveAcrossNamesPinyinAndCodes) {
  // Spaces and case are ignored across pinyin and the English and Latin names.
  for (const char* q : {"huang qi", "HUANGQI", "Huang Qi", "astragalus root", "ASTRAGALUS MEMBRANACEUS"}) {
    auto r = api_->get("/api/herbs/?q=" + enc(q));
    ASSERT_FALSE(r.body.empty()) << q;
    EXPECT_EQ(r.body[0]["name_cn"], "黄芪") << q;
  }
  // A lowercase code, the pinyin and the English name all find ST36.
  for (const char* q : {"st36", "zusanli", "Leg Three Miles"}) {
    auto r = api_->get("/api/acupoints/?q=" + enc(q));
    ASSERT_FALSE(r.body.empty()) << q;
    EXPECT_EQ(r.body[0]["code"], "ST36") << q;
  }
}

TEST_F(Library, ExactMatchesComeFirstAndCodesDoNotMatchInsideLongerCodes) {
  auto lu1 = api_->get("/api/acupoints/?q=LU1");
  ASSERT_FALSE(lu1.body.empty());
  EXPECT_EQ(lu1.body[0]["code"], "LU1");  // LU10 and LU11 may follow, as prefix matches
  auto lu10 = names(api_->get("/api/acupoints/?q=LU10").body, "code");
  // Asking for LU10 returns LU10 alone: LU1 does not match although its code is a prefix of the
  // query.
  EXPECT_EQ(lu10, std::vector<std::string>{"LU10"});
}

TEST_F(Library, AnEntryWhoseNameIsInTheQueryIsFound) {
  // The query holds a formula name plus extra characters, as a written plan would, and that
  // formula must still come first.
  auto plan = api_->get("/api/formulas/?q=" + enc("补中益气汤加减"));
  ASSERT_FALSE(plan.body.empty());
  EXPECT_EQ(plan.body[0]["name_cn"], "补中益气汤");
  // A pinyin name with the Chinese name in parentheses finds the point.
  auto point = api_->get("/api/acupoints/?q=" + enc("Zusanli (足三里)"));
  ASSERT_FALSE(point.body.empty());
  EXPECT_EQ(point.body[0]["code"], "ST36");
  // A query that matches nothing gives an empty list, not an error.
  EXPECT_TRUE(api_->get("/api/herbs/?q=" + enc("完全不存在的药")).body.empty());
}

TEST_F(Library, RecordsCarryTheFieldsTheScreensRead) {
  auto herb = api_->get("/api/herbs/?q=" + enc("黄芪")).body[0];
  for (const char* k : {"id", "name_cn", "name_en", "pinyin", "meridians", "properties", "functions",
                        "symptom_correspondence", "dosage_range", "contraindications", "source_book"})
    EXPECT_TRUE(herb.contains(k)) << k;
  // For herbs, meridians is a single string, not an array.
  EXPECT_TRUE(herb["meridians"].is_string());
  auto formula = api_->get("/api/formulas/?q=" + enc("四君子汤")).body[0];
  ASSERT_TRUE(formula["composition"].is_array());
  EXPECT_TRUE(formula["composition"][0].contains("herb"));
  EXPECT_TRUE(formula["composition"][0].contains("dosage"));
  EXPECT_TRUE(formula["actions"].is_array());
  EXPECT_TRUE(formula["modifications"].is_object());
  auto point = api_->get("/api/acupoints/?q=ST36").body[0];
  for (const char* k : {"meridian", "meridian_en", "location_desc", "location_desc_en", "indications_en",
                        "needling_method", "needling_depth"})
    EXPECT_TRUE(point.contains(k)) << k;
  EXPECT_TRUE(point["actions_en"].is_array());
  EXPECT_EQ(point["meridian_en"], "Stomach Meridian of Foot-Yangming");
}

// Every text field the English screens read, with the English twin each reply carries.
void expect_english_twins(const json& list, const std::vector<std::string>& fields, const char* what) {
  ASSERT_FALSE(list.empty()) << what;
  for (const auto& e : list)
    for (const auto& f : fields) {
      // Only fields that are present and hold CJK text need a twin. A missing twin stops this
      // list's checks through the ASSERT. Arrays and objects must keep their size in the twin.
      if (!e.contains(f) || !text::has_cjk(e[f].dump())) continue;
      ASSERT_TRUE(e.contains(f + "_en")) << what << " " << e.value("name_cn", e.value("id", "")) << ": " << f;
      EXPECT_FALSE(text::has_cjk(e[f + "_en"].dump())) << what << " " << e[f + "_en"].dump();
      if (e[f].is_array() || e[f].is_object()) {
        EXPECT_EQ(e[f].size(), e[f + "_en"].size()) << what << " " << f;
      }
    }
}

TEST_F(Library, EveryTextTheScreensReadHasAnEnglishTwin) {
  expect_english_twins(
      api_->get("/api/herbs/").body,
      {"meridians", "properties", "functions", "symptom_correspondence", "source_region", "source_book",
       "dosage_range", "compatibility", "processing", "contraindications", "authentication"},
      "herb");
  auto formulas = api_->get("/api/formulas/").body;
  expect_english_twins(formulas,
                       {"source", "pattern", "actions", "symptoms", "indications", "modifications",
                        "related_formulas", "dosage_form", "preparation", "contraindications", "source_book"},
                       "formula");
  for (const auto& f : formulas)
    for (const auto& c : f["composition"]) EXPECT_FALSE(text::has_cjk(c.value("herb_en", "中"))) << c.dump();
  expect_english_twins(
      api_->get("/api/acupoints/?lang=en").body,
      {"meridian", "category", "location_desc", "anatomy", "actions", "indications", "needling_method",
       "needling_depth", "moxibustion", "combinations", "contraindications", "source_book"},
      "acupoint");
  // An empty classics query with limit=100 gives the entries checked here.
  expect_english_twins(api_->get("/api/classics/search?limit=100").body,
                       {"source_name", "chapter", "text_excerpt", "modern_interpretation"}, "classic");
  // The Chinese texts stay as they are beside their twins.
  auto point = api_->get("/api/acupoints/?q=LU1").body[0];
  // These exact strings pin both the Chinese text and its twin for one known point and one known
  // formula.
  EXPECT_EQ(point["needling_depth"], "0.5–0.8 寸，不可向内深刺");
  EXPECT_EQ(point["needling_depth_en"], "0.5–0.8 cun; never deep medially");
  EXPECT_EQ(point["moxibustion"], "可灸");
  EXPECT_EQ(point["combinations_en"], json({"Chize (LU5)", "Feishu (BL13)"}));
  auto formula = api_->get("/api/formulas/?q=" + enc("四君子汤")).body[0];
  EXPECT_EQ(formula["dosage_form"], "汤剂");
  EXPECT_EQ(formula["dosage_form_en"], "Decoction");
  EXPECT_EQ(formula["composition"][0], json({{"herb", "人参"}, {"dosage", "9 g"}, {"herb_en", "Ren Shen"}}));
}

// A prepared or other named form is another material than its base herb (炙甘草 is not 甘草), so each
// composition entry is named in English by its own name, in every formula.
TEST_F(Library, EveryCompositionEntryIsNamedInEnglishByItsOwnName) {
  std::map<std::string, std::string> pinyin;  // every Chinese name a composition may use
  std::map<std::string, std::string> base;    // alias -> the pinyin of its base herb
  for (const auto& herb : load_data("herbs.json")) {
    pinyin[herb["name_cn"]] = herb["pinyin"];
    // aliases_pinyin maps each alias written in Chinese to its own pinyin; a herb without it gives
    // an empty object and adds no aliases.
    const json spellings = herb.value("aliases_pinyin", json::object());
    for (const auto& [alias, spelled] : spellings.items()) {
      pinyin[alias] = spelled;
      base[alias] = herb["pinyin"];
    }
  }
  auto r = api_->get("/api/formulas/?");
  ASSERT_EQ(r.status, 200);
  int aliased = 0;
  for (const auto& formula : r.body)
    for (const auto& c : formula["composition"]) {
      std::string herb = c["herb"], where = formula["name_cn"].get<std::string>() + " " + herb;
      // Every composition entry must be a herb name or a known alias, so that its expected English
      // name can be looked up.
      ASSERT_TRUE(pinyin.count(herb)) << where;
      EXPECT_EQ(c.value("herb_en", ""), pinyin[herb]) << where;
      if (base.count(herb)) {
        ++aliased;
        // An alias's English name must differ from its base herb's pinyin.
        EXPECT_NE(c.value("herb_en", ""), base[herb]) << where << " is named as its base herb";
      }
    }
  EXPECT_GT(aliased, 0);  // the formulas do write prepared forms (炙甘草, 茯神)
}

TEST_F(Library, MeridianListIsFourteenUsableFilters) {
  auto list = api_->get("/api/acupoints/meridians/list");
  ASSERT_EQ(list.status, 200);
  // The list has exactly 14 entries, and each one used as a filter must find at least one point.
  ASSERT_EQ(list.body.size(), 14u);
  for (const auto& m : list.body) {
    auto points = api_->get("/api/acupoints/?meridian=" + enc(m.get<std::string>()));
    EXPECT_FALSE(points.body.empty()) << m;
  }
  auto stomach = api_->get("/api/acupoints/?meridian=" + enc("足阳明胃经 Stomach (ST)"));
  for (const auto& p : stomach.body) EXPECT_TRUE(p["code"].get<std::string>().starts_with("ST")) << p["code"];
  // A meridian code works as a herb filter, matched against the English text of each herb's
  // meridians.
  auto lung_herbs = api_->get("/api/herbs/?meridian=LU");
  ASSERT_FALSE(lung_herbs.body.empty());
  for (const auto& h : lung_herbs.body)
    EXPECT_NE(h["meridians"].get<std::string>().find("Lung"), std::string::npos);
  auto both = api_->get("/api/herbs/?q=" + enc("黄芪") + "&meridian=" + enc("足厥阴肝经 Liver (LR)"));
  EXPECT_TRUE(both.body.empty());  // Huang Qi enters spleen and lung only
  // An unknown meridian filters everything out rather than failing.
  EXPECT_TRUE(api_->get("/api/herbs/?meridian=nowhere").body.empty());
}

TEST_F(Library, EverythingTheDiagnosisCanSuggestResolves) {
  auto patterns = load_data("patterns.json");
  auto formulas = load_data("formulas.json");
  // Gathers each pattern's formula and points, then the herbs in the compositions of those
  // formulas only.
  std::set<std::string> herbs, points, formula_names;
  for (const auto& p : patterns) {
    formula_names.insert(p["formula"].get<std::string>());
    for (const auto& c : p["points"]) points.insert(c.get<std::string>());
  }
  for (const auto& f : formulas)
    if (formula_names.count(f["name_cn"].get<std::string>()))
      for (const auto& c : f["composition"]) herbs.insert(c["herb"].get<std::string>());
  // Each formula and point must come back first for its own name or code; herbs only need to be
  // found.
  for (const auto& name : formula_names) {
    auto r = api_->get("/api/formulas/?q=" + enc(name));
    ASSERT_FALSE(r.body.empty()) << name;
    EXPECT_EQ(r.body[0]["name_cn"], name);
  }
  for (const auto& name : herbs) EXPECT_FALSE(api_->get("/api/herbs/?q=" + enc(name)).body.empty()) << name;
  for (const auto& code : points) {
    auto r = api_->get("/api/acupoints/?q=" + enc(code));
    ASSERT_FALSE(r.body.empty()) << code;
    EXPECT_EQ(r.body[0]["code"], code);
  }
}

TEST_F(Library, OverlongQueriesAreRefused) {
  // A 300-character query is over the limit and refused with 400.
  EXPECT_EQ(api_->get("/api/herbs/?q=" + std::string(300, 'a')).status, 400);
}

TEST_F(Library, ComparisonAnswersEveryField) {
  // The first formula is named in Chinese and the second in pinyin.
  auto r = api_->post("/api/formulas/compare", {{"formula_a", "小柴胡汤"}, {"formula_b", "Da Chai Hu Tang"}});
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_TRUE(r.body["key_differentiator"].is_string());
  for (const char* k :
       {"indications_a", "indications_b", "ingredient_overlap", "similarities", "differences"})
    EXPECT_TRUE(r.body[k].is_array()) << k;
  EXPECT_TRUE(r.body["when_to_use_a"].is_string());
  EXPECT_TRUE(r.body["when_to_use_b"].is_string());
  auto overlap = r.body["ingredient_overlap"].dump();
  EXPECT_NE(overlap.find("柴胡"), std::string::npos);
  EXPECT_NE(overlap.find("黄芩"), std::string::npos);
  EXPECT_EQ(overlap.find("大黄"), std::string::npos);  // only in the major formula
  // The sentences are English, naming herbs and formulas in both scripts; the indications have twins.
  EXPECT_EQ(r.body["indications_a_en"].size(), r.body["indications_a"].size());
  EXPECT_EQ(r.body["indications_b_en"].size(), r.body["indications_b"].size());
  std::string english = r.body["key_differentiator_en"].get<std::string>() +
                        r.body["similarities_en"].dump() + r.body["differences_en"].dump() +
                        r.body["indications_a_en"].dump() + r.body["indications_b_en"].dump() +
                        r.body["when_to_use_a_en"].dump() + r.body["when_to_use_b_en"].dump();
  // Chinese names are allowed inside the English sentences, so once every one is stripped, any CJK
  // left over is untranslated text.
  for (const char* file : {"formulas.json", "herbs.json"})  // formula names hold herb names
    for (const auto& record : load_data(file))
      text::replace_all(english, record["name_cn"].get<std::string>(), "");
  EXPECT_FALSE(text::has_cjk(english)) << english;
}

// The Chinese page reads Chinese: every text of a comparison has its Chinese form under the plain
// name, with no English gloss left in it, for every formula against the next and against itself.
TEST_F(Library, ComparisonTextsHaveChineseTwins) {
  auto formulas = load_data("formulas.json");
  const char* texts[] = {"key_differentiator", "when_to_use_a", "when_to_use_b"};
  const char* lists[] = {"similarities", "differences", "ingredient_overlap", "indications_a"};
  // std::isalpha in the default C locale counts only ASCII letters, so the UTF-8 bytes of Chinese
  // text never match.
  auto has_latin = [](const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); });
  };
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    // j is i itself and then the next formula, wrapping around, so each formula is compared with
    // itself and with its neighbour, and the last with the first.
    for (std::size_t j : {i, (i + 1) % formulas.size()}) {
      std::string a = formulas[i]["name_cn"], b = formulas[j]["name_cn"];
      auto r = api_->post("/api/formulas/compare", {{"formula_a", a}, {"formula_b", b}});
      ASSERT_EQ(r.status, 200) << a << " / " << b << ": " << r.raw;
      for (const char* k : texts) {
        // Each text must be Chinese with no Latin letters, and its _en twin must not be empty.
        std::string cn = r.body[k], en = r.body[std::string(k) + "_en"];
        EXPECT_TRUE(text::has_cjk(cn)) << a << " / " << b << " " << k << ": " << cn;
        EXPECT_FALSE(has_latin(cn)) << a << " / " << b << " " << k << ": " << cn;
        EXPECT_FALSE(en.empty()) << a << " / " << b << " " << k;
      }
      for (const char* k : lists) {
        ASSERT_TRUE(r.body[k].is_array()) << k;
        // Each list and its _en twin must have the same length, and no line of the Chinese list
        // may hold Latin letters.
        EXPECT_EQ(r.body[k].size(), r.body[std::string(k) + "_en"].size()) << a << " / " << b << " " << k;
        for (const auto& line : r.body[k])
          EXPECT_FALSE(has_latin(line.get<std::string>())) << a << " / " << b << " " << k << ": " << line;
      }
    }
  }
}

TEST_F(Library, ComparisonErrors) {
  // A missing, blank or non-string name is 400, and an unknown name is 404 with that name in the
  // detail.
  EXPECT_EQ(api_->post("/api/formulas/compare", {{"formula_a", "小柴胡汤"}}).status, 400);
  EXPECT_EQ(api_->post("/api/formulas/compare", {{"formula_a", " "}, {"formula_b", "四物汤"}}).status, 400);
  EXPECT_EQ(api_->post("/api/formulas/compare", {{"formula_a", 3}, {"formula_b", "四物汤"}}).status, 400);
  auto missing = api_->post("/api/formulas/compare", {{"formula_a", "不存在汤"}, {"formula_b", "四物汤"}});
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body["detail"], "Formula not found: 不存在汤");
}

TEST_F(Library, ClassicsSearchFindsTheExamplesAndRespectsTheLimit) {
  for (const char* q :
       {"insomnia yin deficiency", "wind-cold cough", "liver qi stagnation", "spleen deficiency dampness",
        "心悸失眠阴虚", "咳嗽风寒", "肝郁气滞", "脾虚湿盛", "温病营血"}) {
    auto r = api_->get("/api/classics/search?q=" + enc(q) + "&limit=10");
    ASSERT_EQ(r.status, 200) << q;
    ASSERT_FALSE(r.body.empty()) << q;
    EXPECT_LE(r.body.size(), 10u);
    // Scores lie in [0, 1], so starting at 2 lets the first entry pass the ordering check.
    double last = 2;
    for (const auto& e : r.body) {
      EXPECT_TRUE(e["source_name"].is_string());
      EXPECT_TRUE(e["text_excerpt"].is_string());
      double s = e["relevance_score"].get<double>();
      EXPECT_GE(s, 0.0);
      EXPECT_LE(s, 1.0);
      EXPECT_LE(s, last) << "sorted by relevance";
      last = s;
    }
  }
  // With limit 2 exactly two entries come back, and the top one's excerpt or interpretation must
  // contain 眠.
  auto insomnia = api_->get("/api/classics/search?q=" + enc("失眠") + "&limit=2");
  EXPECT_EQ(insomnia.body.size(), 2u);
  std::string top = insomnia.body[0]["text_excerpt"].get<std::string>() +
                    insomnia.body[0]["modern_interpretation"].get<std::string>();
  EXPECT_NE(top.find("眠"), std::string::npos) << top;
  // A limit that is not a number, or is zero, is refused with 400.
  EXPECT_EQ(api_->get("/api/classics/search?q=cough&limit=zero").status, 400);
  EXPECT_EQ(api_->get("/api/classics/search?q=cough&limit=0").status, 400);
}

}  // namespace
}  // namespace lgv::service::testing
