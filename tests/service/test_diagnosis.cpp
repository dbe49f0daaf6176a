// The diagnosis engine: ranking, the reply shape, safety warnings, determinism and its errors.
#include <algorithm>
#include <set>

#include "reference.h"
#include "service_fixture.h"
#include "text.h"

namespace lgv::service::testing {
namespace {

using Diagnosis = ServiceTest;

// Builds a diagnosis body with is_pregnant false; a key in fields of the same name replaces that
// default, so passing is_pregnant true overrides it and any other key is added as given.
json request(json fields) {
  json r = {{"is_pregnant", false}};
  for (auto& [k, v] : fields.items()) r[k] = v;
  return r;
}

// Matches a warning of exactly this severity when the text is one of its herbs_involved or occurs
// anywhere in its message; the message search is a substring search, so it can also match a point
// name or other text that never appears in a herb list.
bool has_warning(const json& reply, const std::string& severity, const std::string& herb_or_text) {
  for (const auto& w : reply["safety_warnings"]) {
    if (w["severity"] != severity) continue;
    for (const auto& h : w["herbs_involved"])
      if (h == herb_or_text) return true;
    if (w["message"].get<std::string>().find(herb_or_text) != std::string::npos) return true;
  }
  return false;
}

// Flattens the herbs of every formula in reply order, keeping repeats, so a count of 1 means the
// herb appears once across all listed formulas.
std::vector<std::string> herbs_of(const json& reply) {
  std::vector<std::string> out;
  for (const auto& f : reply["herbal_treatment"])
    for (const auto& c : f["composition"]) out.push_back(c["herb"]);
  return out;
}

// Collects point_code from each acupuncture entry in reply order; tests count codes here rather
// than look at names.
std::vector<std::string> codes_of(const json& reply) {
  std::vector<std::string> out;
  for (const auto& a : reply["acupuncture_treatment"]) out.push_back(a["point_code"]);
  return out;
}

// Only the top pattern, the first formula and the first ICD-10 suggestion are pinned for each
// case, so lower-ranked entries may change without failing this test.
TEST_F(Diagnosis, RanksTheExpectedPatternFirst) {
  // One row per case: a label for failure messages, the request body and the expected first
  // pattern, formula and ICD-10 code.
  struct Case {
    const char* name;
    json body;
    std::string pattern, formula, icd;
  };
  // The cases mix Chinese and English complaints and symptoms, give pulse qualities as
  // comma-joined lists, and one gives the rate as text with a unit, so each input form feeds the
  // ranking.
  const Case cases[] = {
      {"insomnia with palpitations and fatigue",
       request({{"chief_complaint", "失眠多梦三个月，心悸健忘"},
                {"symptoms", {"乏力", "纳差"}},
                {"tongue", {{"color", "淡白"}, {"coating", "薄白"}, {"shape", "齿痕"}}},
                {"pulse", {{"quality", "细,弱"}}}}),
       "心脾两虚证", "归脾汤", "G47.00"},
      {"chronic low back pain in English",
       request({{"chief_complaint", "Chronic low back pain, worse in cold weather"},
                {"symptoms", {"weak knees"}},
                {"tongue", {{"color", "淡白"}}},
                {"pulse", {{"quality", "沉,细"}}}}),
       "肝肾不足·风寒湿痹证", "独活寄生汤", "M54.50"},
      {"menopausal hot flashes",
       request({{"chief_complaint", "Hot flashes and night sweats"},
                {"symptoms", {"irritability", "dry mouth"}},
                {"tongue", {{"color", "红"}, {"coating", "无苔"}}},
                {"pulse", {{"quality", "细,数"}}}}),
       "阴虚火旺证", "知柏地黄丸", "N95.1"},
      {"wind-cold common cold",
       request({{"chief_complaint", "恶寒发热，无汗，身痛"},
                {"symptoms", {"鼻塞", "流清涕"}},
                {"pulse", {{"quality", "浮,紧"}}}}),
       "风寒束表证", "麻黄汤", "J06.9"},
      {"liver yang headache with a counted rapid pulse",
       request({{"chief_complaint", "headache and dizziness, high blood pressure"},
                {"tongue", {{"color", "红"}, {"coating", "黄"}}},
                {"pulse", {{"quality", "弦"}, {"rate", "96 bpm"}}}}),
       "肝阳上亢证", "天麻钩藤饮", "R51.9"},
      {"stress-related premenstrual tension",
       request({{"chief_complaint", "Stress and premenstrual breast tenderness"},
                {"symptoms", {"irregular periods", "tired"}},
                {"pulse", {{"quality", "弦,细"}}}}),
       "肝郁脾虚证", "逍遥散", "N94.3"},
      {"painful periods with clots",
       request({{"chief_complaint", "痛经，经血有块"},
                {"tongue", {{"color", "紫"}}},
                {"pulse", {{"quality", "涩"}}}}),
       "血瘀痛经证", "桃红四物汤", "N94.6"},
  };
  // ASSERT inside the loop ends the whole test at the first failing case, so later cases are not
  // run; the label in each message says which case failed.
  for (const auto& c : cases) {
    auto r = api_->post("/api/diagnosis/", c.body);
    ASSERT_EQ(r.status, 200) << c.name << ": " << r.raw;
    // Guards the [0] reads below; without it an empty list would fail on a missing element instead
    // of with a clear message.
    ASSERT_FALSE(r.body["patterns"].empty()) << c.name;
    EXPECT_EQ(r.body["patterns"][0]["pattern_name_cn"], c.pattern) << c.name;
    ASSERT_FALSE(r.body["herbal_treatment"].empty()) << c.name;
    EXPECT_EQ(r.body["herbal_treatment"][0]["formula_name_cn"], c.formula) << c.name;
    // The ICD-10 list is read at [0] without a size check, so this relies on the earlier checks
    // having passed for the case.
    EXPECT_EQ(r.body["insurance_codes"]["icd10_suggestions"][0]["code"], c.icd) << c.name;
  }
}

// Checks types and shapes rather than wording, for one Chinese complaint with two symptoms.
TEST_F(Diagnosis, ReplyHasEveryFieldTheScreensRead) {
  auto r = api_->post("/api/diagnosis/",
                      request({{"chief_complaint", "腰痛，腰膝酸软"}, {"symptoms", {"耳鸣", "盗汗"}}}));
  ASSERT_EQ(r.status, 200);
  const auto& b = r.body;
  for (const char* k :
       {"patterns", "herbal_treatment", "acupuncture_treatment", "safety_warnings", "citations"})
    EXPECT_TRUE(b[k].is_array()) << k;
  // Field types are checked on the top pattern only; later patterns are checked only for their
  // confidence order.
  const auto& p = b["patterns"][0];
  for (const char* k : {"pattern_name_cn", "pattern_name_en", "framework", "explanation", "explanation_en"})
    EXPECT_TRUE(p[k].is_string()) << k;
  // Confidence must lie in (0, 1]: zero fails, one passes.
  EXPECT_GT(p["confidence"].get<double>(), 0.0);
  EXPECT_LE(p["confidence"].get<double>(), 1.0);
  // Starting at index 1, each confidence must be strictly below the one before it: 0.82 then 0.64
  // passes, while two equal values such as 0.64 and 0.64 fail.
  for (std::size_t i = 1; i < b["patterns"].size(); ++i)
    EXPECT_LT(b["patterns"][i]["confidence"].get<double>(), b["patterns"][i - 1]["confidence"].get<double>());
  const auto& f = b["herbal_treatment"][0];
  for (const char* k : {"formula_name_cn", "formula_name_en", "rationale", "rationale_en"})
    EXPECT_TRUE(f[k].is_string()) << k;
  ASSERT_FALSE(f["composition"].empty());
  for (const char* k : {"herb", "herb_en", "dosage"}) EXPECT_TRUE(f["composition"][0][k].is_string()) << k;
  const auto& a = b["acupuncture_treatment"][0];
  for (const char* k : {"point_name_cn", "point_name_en", "point_code", "meridian", "meridian_en",
                        "indication", "indication_en", "technique", "technique_en"})
    EXPECT_TRUE(a[k].is_string()) << k;
  // The English technique text must not contain the character 寸, so it carries no Chinese measure
  // word.
  EXPECT_EQ(a["technique_en"].get<std::string>().find("寸"), std::string::npos);
  const auto& codes = b["insurance_codes"];
  ASSERT_FALSE(codes["icd10_suggestions"].empty());
  for (const char* k : {"code", "description", "rationale"})
    EXPECT_TRUE(codes["icd10_suggestions"][0][k].is_string()) << k;
  // Exactly two CPT suggestions, the first being 97810 with one unit, the code the letter tests
  // describe as initial 15-minute acupuncture.
  ASSERT_EQ(codes["cpt_suggestions"].size(), 2u);
  EXPECT_EQ(codes["cpt_suggestions"][0]["code"], "97810");
  EXPECT_EQ(codes["cpt_suggestions"][0]["units"], 1);
  EXPECT_TRUE(b["dietary_advice"].is_string());
  EXPECT_TRUE(b["dietary_advice_en"].is_string());
  ASSERT_FALSE(b["citations"].empty());
  EXPECT_TRUE(b["citations"][0]["book_title"].is_string());
  EXPECT_TRUE(b["citations"][0]["quote"].is_string());
}

// Two identical requests must give byte-identical reply text.
TEST_F(Diagnosis, TheSameRequestGetsTheSameAnswer) {
  json body = request({{"chief_complaint", "胃胀，恶心，肠鸣腹泻"}, {"tongue", {{"coating", "黄"}}}});
  auto first = api_->post("/api/diagnosis/", body);
  auto second = api_->post("/api/diagnosis/", body);
  ASSERT_EQ(first.status, 200);
  // Compares raw text rather than parsed JSON, so key order and number formatting must also repeat
  // between calls.
  EXPECT_EQ(first.raw, second.raw);
}

// Same complaint and tongue, once pregnant and once not, so the difference between the replies
// comes from the pregnancy flag alone.
TEST_F(Diagnosis, PregnancyRemovesForbiddenPointsAndFlagsCautionHerbs) {
  auto r = api_->post(
      "/api/diagnosis/",
      request({{"chief_complaint", "痛经，经血有块"}, {"tongue", {{"color", "紫"}}}, {"is_pregnant", true}}));
  ASSERT_EQ(r.status, 200);
  auto codes = codes_of(r.body);
  // Each listed code must appear zero times in the pregnant reply.
  for (const char* forbidden : {"SP6", "LI4", "CV4", "ST29"})
    EXPECT_EQ(std::count(codes.begin(), codes.end(), forbidden), 0) << forbidden;
  // 三阴交 is the Chinese name the translation tests pair with SP6; has_warning finds it through the
  // message text.
  EXPECT_TRUE(has_warning(r.body, "high", "三阴交"));
  // These herbs are only required to be flagged at high severity; unlike the points, the test does
  // not require them to leave the composition.
  EXPECT_TRUE(has_warning(r.body, "high", "桃仁"));
  EXPECT_TRUE(has_warning(r.body, "high", "红花"));
  // Not pregnant: the same points stay and no pregnancy warning is raised.
  auto open = api_->post("/api/diagnosis/",
                         request({{"chief_complaint", "痛经，经血有块"}, {"tongue", {{"color", "紫"}}}}));
  auto open_codes = codes_of(open.body);
  // SP6 appears exactly once without pregnancy, which shows the pregnant reply dropped it rather
  // than the pattern never proposing it.
  EXPECT_EQ(std::count(open_codes.begin(), open_codes.end(), "SP6"), 1);
  EXPECT_FALSE(has_warning(open.body, "high", "桃仁"));
}

// An allergy written as a lowercase English name, as the Chinese name, or with other case and an
// extra word must each remove the same herb.
TEST_F(Diagnosis, AllergiesRemoveTheHerbInEitherLanguage) {
  for (const char* allergy : {"licorice", "甘草", "Licorice root"}) {
    auto r = api_->post(
        "/api/diagnosis/",
        request({{"chief_complaint", "咳嗽，咽痒"}, {"symptoms", {"咳痰不爽"}}, {"allergies", {allergy}}}));
    ASSERT_EQ(r.status, 200);
    // The proposed formula stays the same; only the allergen is taken out of its composition.
    EXPECT_EQ(r.body["herbal_treatment"][0]["formula_name_cn"], "止嗽散");
    auto herbs = herbs_of(r.body);
    EXPECT_EQ(std::count(herbs.begin(), herbs.end(), "甘草"), 0) << allergy;
    // Removing the herb also raises a high warning that names it.
    EXPECT_TRUE(has_warning(r.body, "high", "甘草")) << allergy;
  }
  // Control case: an allergy matching no herb leaves 甘草 in exactly once and raises no warning, so
  // removal depends on the allergy text, not on any allergy being given.
  auto unrelated = api_->post("/api/diagnosis/",
                              request({{"chief_complaint", "咳嗽，咽痒"}, {"allergies", {"penicillin"}}}));
  auto herbs = herbs_of(unrelated.body);
  EXPECT_EQ(std::count(herbs.begin(), herbs.end(), "甘草"), 1);
  EXPECT_FALSE(has_warning(unrelated.body, "high", "甘草"));
}

TEST_F(Diagnosis, IncompatiblePairsWithWhatThePatientTakes) {
  // The second herb is named only inside free-text patient_history, so the engine has to find it
  // there.
  auto r = api_->post("/api/diagnosis/", request({{"chief_complaint", "失眠多梦，心悸健忘"},
                                                  {"symptoms", {"乏力"}},
                                                  {"patient_history", "近来自服五灵脂"}}));
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.body["herbal_treatment"][0]["formula_name_cn"], "归脾汤");  // holds 人参
  bool found = false;
  for (const auto& w : r.body["safety_warnings"])
    if (w["severity"] == "high" && w["herbs_involved"] == json({"人参", "五灵脂"})) found = true;
  EXPECT_TRUE(found) << r.body["safety_warnings"].dump();
}

// Requests whose answer holds a second formula besides the proposed one, and herbs named only in
// modification notes.
std::vector<json> two_formula_requests() {
  // Three bodies whose replies list more than one formula; the second drops the tongue and adds
  // pregnancy and a ginseng allergy, and the third is the insomnia case made pregnant, so
  // pregnancy and allergy warnings both appear beside a second formula.
  return {
      request({{"chief_complaint", "Chronic low back pain, worse in cold weather"},
               {"symptoms", {"weak knees", "cold hands", "impotence"}},
               {"tongue", {{"color", "淡白"}}},
               {"pulse", {{"quality", "沉,迟"}}}}),
      request({{"chief_complaint", "Chronic low back pain, worse in cold weather"},
               {"symptoms", {"weak knees", "cold hands", "impotence"}},
               {"pulse", {{"quality", "沉,迟"}}},
               {"is_pregnant", true},
               {"allergies", {"ginseng"}}}),
      request({{"chief_complaint", "失眠多梦三个月，心悸健忘"},
               {"symptoms", {"乏力", "纳差"}},
               {"tongue", {{"color", "淡白"}, {"coating", "薄白"}, {"shape", "齿痕"}}},
               {"pulse", {{"quality", "细,弱"}}},
               {"is_pregnant", true}}),
  };
}

// Warnings may name only herbs of the first, proposed formula, never herbs found only in a second
// formula or in modification notes.
TEST_F(Diagnosis, WarningsNameOnlyHerbsOfTheProposedFormula) {
  // Reads the reference data from LGV_SERVICE_DATA_DIR; the ASSERT ends the test on a load error
  // before ref is dereferenced.
  auto ref = load_reference(LGV_SERVICE_DATA_DIR);
  ASSERT_TRUE(ref) << ref.error();
  for (const auto& body : two_formula_requests()) {
    auto r = api_->post("/api/diagnosis/", body);
    ASSERT_EQ(r.status, 200) << r.raw;
    // Needs at least two formulas, otherwise the check could not tell the proposed formula's herbs
    // from another formula's.
    ASSERT_GE(r.body["herbal_treatment"].size(), 2u) << body.dump();
    // formula_named gives nullptr when the reply's formula name is absent from the reference,
    // which the next line stops on.
    const Formula* proposed = ref->formula_named(r.body["herbal_treatment"][0]["formula_name_cn"]);
    ASSERT_NE(proposed, nullptr);
    std::set<std::string> allowed;
    // The allowed set comes from the reference composition, not the reply's, so a herb removed
    // from the reply for an allergy still counts as part of the proposed formula.
    for (const auto& c : proposed->entry["composition"]) allowed.insert(c["herb"].get<std::string>());
    for (const auto& w : r.body["safety_warnings"]) {
      // The Chinese and English herb lists must be the same length, so they can be paired by
      // index.
      ASSERT_EQ(w["herbs_involved"].size(), w["herbs_involved_en"].size()) << w.dump();
      for (const auto& h : w["herbs_involved"])
        EXPECT_TRUE(allowed.count(h.get<std::string>())) << h << " in " << w.dump() << " for " << body.dump();
    }
  }
  // The second formula holds 附子 and the proposed one names it only in its note: no toxic warning.
  auto r = api_->post("/api/diagnosis/", two_formula_requests()[0]);
  // This body must keep 独活寄生汤 first, so the 附子 check below is about a herb named only in its
  // modification note.
  EXPECT_EQ(r.body["herbal_treatment"][0]["formula_name_cn"], "独活寄生汤");
  EXPECT_NE(r.body["herbal_treatment"][0]["modifications"].get<std::string>().find("附子"),
            std::string::npos);
  // No moderate warning may name 附子, either in herbs_involved or in the message.
  EXPECT_FALSE(has_warning(r.body, "moderate", "附子")) << r.body["safety_warnings"].dump();
  // When the proposed formula holds it, the warning stays, in both languages.
  auto own = api_->post("/api/diagnosis/", request({{"chief_complaint", "腰膝冷痛，畏寒肢冷，夜尿多"},
                                                    {"tongue", {{"color", "淡白"}, {"shape", "胖大"}}},
                                                    {"pulse", {{"quality", "沉,迟"}}}}));
  // ASSERT so the warning search runs only when 肾气丸 is the proposed formula.
  ASSERT_EQ(own.body["herbal_treatment"][0]["formula_name_cn"], "肾气丸");
  bool toxic = false;
  for (const auto& w : own.body["safety_warnings"])
    if (w["severity"] == "moderate" && w["herbs_involved"] == json({"附子"})) {
      toxic = true;
      // The English herb list gives the herb in pinyin, and the English message must use that same
      // spelling.
      EXPECT_EQ(w["herbs_involved_en"], json({"Fu Zi"}));
      EXPECT_NE(w["message_en"].get<std::string>().find("Fu Zi"), std::string::npos) << w.dump();
    }
  // The moderate warning for 附子 must exist, not merely be correct when found.
  EXPECT_TRUE(toxic) << own.body["safety_warnings"].dump();
}

// The part of an explanation before the pattern's reading: the findings it cites.
std::string cited_part(const std::string& explanation, const std::vector<std::string>& stops) {
  // Starts at npos, the largest size_t, so a stop that is missing cannot lower it; with no stop
  // found substr keeps the whole text, otherwise the text is cut at the earliest stop, e.g. "A，为B"
  // with stop "，为" gives "A".
  std::size_t end = std::string::npos;
  for (const auto& s : stops) end = std::min(end, explanation.find(s));
  return explanation.substr(0, end);
}

// Every symptom term an explanation cites, in either language, must come from the request, so no
// explanation may cite a finding the patient never gave.
TEST_F(Diagnosis, ExplanationsCiteOnlyFindingsTheRequestHolds) {
  auto ref = load_reference(LGV_SERVICE_DATA_DIR);
  ASSERT_TRUE(ref) << ref.error();
  auto requests = two_formula_requests();
  // Adds a case where a finding is given only through patient_history, which counts as something
  // the request holds.
  requests.push_back(request({{"chief_complaint", "Hot flashes and night sweats"},
                              {"symptoms", {"irritability", "dry mouth"}},
                              {"patient_history", "insomnia for years"}}));
  for (const auto& body : requests) {
    // value() gives "" for a missing key, so a body without history still concatenates cleanly.
    std::string said = body.value("chief_complaint", "") + " " + body.value("patient_history", "");
    for (const auto& s : body["symptoms"]) said += " " + s.get<std::string>();
    // A lowercased copy lets English terms match regardless of their case in the request.
    std::string said_low = said;
    std::transform(said_low.begin(), said_low.end(), said_low.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    auto r = api_->post("/api/diagnosis/", body);
    ASSERT_EQ(r.status, 200) << r.raw;
    ASSERT_FALSE(r.body["patterns"].empty());
    for (const auto& p : r.body["patterns"]) {
      // Only the part before the pattern's reading is checked: up to "，为" in Chinese and up to "
      // point to " or " points to " in English, whichever comes first.
      std::string cn = cited_part(p["explanation"], {"，为"});
      std::string en = cited_part(p["explanation_en"], {" point to ", " points to "});
      // Lowercased so the English rule terms match whatever case the explanation uses.
      std::transform(en.begin(), en.end(), en.begin(), [](unsigned char c) { return std::tolower(c); });
      // Any symptom term of any pattern that the explanation cites must be one the request holds,
      // as written or as the English of a Chinese term it holds.
      auto held = [&](const std::string& t) {
        if (said.find(t) != std::string::npos || said_low.find(t) != std::string::npos) return true;
        // Searches the rules of every pattern, not just the one being explained, for the Chinese
        // term behind an English citation.
        for (const auto& pattern : ref->patterns)
          for (const auto& rule : pattern.symptoms)
            for (std::size_t k = 0; k < rule.cn.size(); ++k)
              if (rule.cn_en[k].find(t) != std::string::npos && said.find(rule.cn[k]) != std::string::npos)
                return true;
        return false;
      };
      // Each Chinese rule term is checked against the Chinese cited part and each English term
      // against the English part, for every pattern's rules.
      for (const auto& pattern : ref->patterns)
        for (const auto& rule : pattern.symptoms) {
          for (const auto& t : rule.cn)
            if (cn.find(t) != std::string::npos && !held(t))
              ADD_FAILURE() << "cites " << t << ": " << p["explanation"] << " for " << body.dump();
          for (const auto& t : rule.en)
            if (en.find(t) != std::string::npos && !held(t))
              ADD_FAILURE() << "cites " << t << ": " << p["explanation_en"] << " for " << body.dump();
        }
    }
  }
}

// Every "*_en" text of a reply, with where it stands.
void english_texts(const json& v, const std::string& path,
                   std::vector<std::pair<std::string, std::string>>& out) {
  // Walks objects and arrays recursively, building paths like ".patterns[0].explanation_en" from
  // an empty root; a key ending in _en is recorded with its dumped JSON, so strings come with
  // quotes and arrays as a whole.
  if (v.is_object()) {
    for (const auto& [k, e] : v.items()) {
      if (k.ends_with("_en")) out.emplace_back(path + "." + k, e.dump());
      // Recurses even into _en values; strings and numbers add nothing, so each English array is
      // recorded once, as a whole.
      english_texts(e, path + "." + k, out);
    }
  } else if (v.is_array()) {
    // Array elements get their index in the path, so a failure message points to the exact entry.
    for (std::size_t i = 0; i < v.size(); ++i) english_texts(v[i], path + "[" + std::to_string(i) + "]", out);
  }
}

// No Chinese may appear in any *_en field, however deep, for requests with two formulas,
// pregnancy, allergies and a Chinese allergy.
TEST_F(Diagnosis, EnglishFieldsHoldNoChinese) {
  auto requests = two_formula_requests();
  // The Chinese allergy here is the case the replace_all below allows for.
  requests.push_back(request({{"chief_complaint", "失眠多梦，心悸健忘"},
                              {"symptoms", {"乏力"}},
                              {"patient_history", "近来自服五灵脂"},
                              {"allergies", {"甘草"}}}));
  for (const auto& body : requests) {
    auto r = api_->post("/api/diagnosis/", body);
    ASSERT_EQ(r.status, 200) << r.raw;
    ASSERT_FALSE(r.body["citations"].empty());
    // value() gives "" for a missing key, so a missing quote_en fails here as an empty one does.
    EXPECT_FALSE(r.body["citations"][0].value("quote_en", "").empty());
    std::vector<std::pair<std::string, std::string>> texts;
    english_texts(r.body, "", texts);
    // The pair is taken by value, so the replacements below change only this copy.
    for (auto [where, value] : texts) {
      // An allergy warning quotes the request's own words, which may be Chinese.
      for (const auto& a : body.value("allergies", json::array()))
        text::replace_all(value, a.get<std::string>(), "");
      // Checked after the request's own allergy words are removed, so only text the engine wrote
      // itself is tested.
      EXPECT_FALSE(text::has_cjk(value)) << where << ": " << value;
    }
  }
}

// Text with nothing recognisable still gives 200, with empty pattern and formula lists and exactly
// one safety warning carrying the note.
TEST_F(Diagnosis, NothingRecognisableGivesEmptyListsAndANote) {
  auto r = api_->post("/api/diagnosis/", request({{"chief_complaint", "xyz"}}));
  ASSERT_EQ(r.status, 200);
  EXPECT_TRUE(r.body["patterns"].empty());
  EXPECT_TRUE(r.body["herbal_treatment"].empty());
  EXPECT_EQ(r.body["safety_warnings"].size(), 1u);
}

TEST_F(Diagnosis, BadRequestsAre400) {
  struct Case {
    json body;
    std::string detail;
  };
  // A complaint of spaces with empty symptoms counts as missing, and each detail string must match
  // exactly.
  const Case cases[] = {
      {json::object(), "Give a chief complaint or at least one symptom"},
      {{{"chief_complaint", "   "}, {"symptoms", json::array()}},
       "Give a chief complaint or at least one symptom"},
      {{{"chief_complaint", 12}}, "chief_complaint must be text"},
      {{{"chief_complaint", "头痛"}, {"symptoms", "头痛"}}, "symptoms must be a list of texts"},
      {{{"chief_complaint", "头痛"}, {"tongue", "红"}}, "tongue must be an object"},
      {{{"chief_complaint", "头痛"}, {"pulse", {{"quality", 5}}}}, "pulse.quality must be text"},
      {{{"chief_complaint", "头痛"}, {"is_pregnant", "no"}}, "is_pregnant must be true or false"},
      {{{"chief_complaint", "头痛"}, {"age", "forty"}}, "age must be a whole number of years"},
      {{{"chief_complaint", "头痛"}, {"allergies", {1, 2}}}, "allergies must be a list of texts"},
  };
  // EXPECT rather than ASSERT, so every bad case is sent even after one fails.
  for (const auto& c : cases) {
    auto r = api_->post("/api/diagnosis/", c.body);
    EXPECT_EQ(r.status, 400) << c.body.dump();
    EXPECT_EQ(r.body["detail"], c.detail) << c.body.dump();
  }
}

TEST_F(Diagnosis, AnEngineFailureIs502) {
  // Asks the service's test hook to fail the next diagnosis request with 502; the hook itself must
  // answer 200.
  ASSERT_EQ(api_->post("/api/test/fail-next", {{"path", "/api/diagnosis/"}, {"status", 502}}).status, 200);
  auto r = api_->post("/api/diagnosis/", request({{"chief_complaint", "头痛"}}));
  EXPECT_EQ(r.status, 502);
  // Even on the engine failure the reply carries a text detail.
  EXPECT_TRUE(r.body["detail"].is_string());
}

}  // namespace
}  // namespace lgv::service::testing
