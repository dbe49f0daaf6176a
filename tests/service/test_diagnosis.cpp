// The diagnosis engine: ranking, the reply shape, safety warnings, determinism and its errors.
#include "service_fixture.h"

namespace lgv::service::testing {
namespace {

using Diagnosis = ServiceTest;

json request(json fields) {
  json r = {{"is_pregnant", false}};
  for (auto& [k, v] : fields.items()) r[k] = v;
  return r;
}

bool has_warning(const json& reply, const std::string& severity, const std::string& herb_or_text) {
  for (const auto& w : reply["safety_warnings"]) {
    if (w["severity"] != severity) continue;
    for (const auto& h : w["herbs_involved"])
      if (h == herb_or_text) return true;
    if (w["message"].get<std::string>().find(herb_or_text) != std::string::npos) return true;
  }
  return false;
}

std::vector<std::string> herbs_of(const json& reply) {
  std::vector<std::string> out;
  for (const auto& f : reply["herbal_treatment"])
    for (const auto& c : f["composition"]) out.push_back(c["herb"]);
  return out;
}

std::vector<std::string> codes_of(const json& reply) {
  std::vector<std::string> out;
  for (const auto& a : reply["acupuncture_treatment"]) out.push_back(a["point_code"]);
  return out;
}

TEST_F(Diagnosis, RanksTheExpectedPatternFirst) {
  struct Case {
    const char* name;
    json body;
    std::string pattern, formula, icd;
  };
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
  for (const auto& c : cases) {
    auto r = api_->post("/api/diagnosis/", c.body);
    ASSERT_EQ(r.status, 200) << c.name << ": " << r.raw;
    ASSERT_FALSE(r.body["patterns"].empty()) << c.name;
    EXPECT_EQ(r.body["patterns"][0]["pattern_name_cn"], c.pattern) << c.name;
    ASSERT_FALSE(r.body["herbal_treatment"].empty()) << c.name;
    EXPECT_EQ(r.body["herbal_treatment"][0]["formula_name_cn"], c.formula) << c.name;
    EXPECT_EQ(r.body["insurance_codes"]["icd10_suggestions"][0]["code"], c.icd) << c.name;
  }
}

TEST_F(Diagnosis, ReplyHasEveryFieldTheScreensRead) {
  auto r = api_->post("/api/diagnosis/",
                      request({{"chief_complaint", "腰痛，腰膝酸软"}, {"symptoms", {"耳鸣", "盗汗"}}}));
  ASSERT_EQ(r.status, 200);
  const auto& b = r.body;
  for (const char* k :
       {"patterns", "herbal_treatment", "acupuncture_treatment", "safety_warnings", "citations"})
    EXPECT_TRUE(b[k].is_array()) << k;
  const auto& p = b["patterns"][0];
  for (const char* k : {"pattern_name_cn", "pattern_name_en", "framework", "explanation", "explanation_en"})
    EXPECT_TRUE(p[k].is_string()) << k;
  EXPECT_GT(p["confidence"].get<double>(), 0.0);
  EXPECT_LE(p["confidence"].get<double>(), 1.0);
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
  EXPECT_EQ(a["technique_en"].get<std::string>().find("寸"), std::string::npos);
  const auto& codes = b["insurance_codes"];
  ASSERT_FALSE(codes["icd10_suggestions"].empty());
  for (const char* k : {"code", "description", "rationale"})
    EXPECT_TRUE(codes["icd10_suggestions"][0][k].is_string()) << k;
  ASSERT_EQ(codes["cpt_suggestions"].size(), 2u);
  EXPECT_EQ(codes["cpt_suggestions"][0]["code"], "97810");
  EXPECT_EQ(codes["cpt_suggestions"][0]["units"], 1);
  EXPECT_TRUE(b["dietary_advice"].is_string());
  EXPECT_TRUE(b["dietary_advice_en"].is_string());
  ASSERT_FALSE(b["citations"].empty());
  EXPECT_TRUE(b["citations"][0]["book_title"].is_string());
  EXPECT_TRUE(b["citations"][0]["quote"].is_string());
}

TEST_F(Diagnosis, TheSameRequestGetsTheSameAnswer) {
  json body = request({{"chief_complaint", "胃胀，恶心，肠鸣腹泻"}, {"tongue", {{"coating", "黄"}}}});
  auto first = api_->post("/api/diagnosis/", body);
  auto second = api_->post("/api/diagnosis/", body);
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.raw, second.raw);
}

TEST_F(Diagnosis, PregnancyRemovesForbiddenPointsAndFlagsCautionHerbs) {
  auto r = api_->post(
      "/api/diagnosis/",
      request({{"chief_complaint", "痛经，经血有块"}, {"tongue", {{"color", "紫"}}}, {"is_pregnant", true}}));
  ASSERT_EQ(r.status, 200);
  auto codes = codes_of(r.body);
  for (const char* forbidden : {"SP6", "LI4", "CV4", "ST29"})
    EXPECT_EQ(std::count(codes.begin(), codes.end(), forbidden), 0) << forbidden;
  EXPECT_TRUE(has_warning(r.body, "high", "三阴交"));
  EXPECT_TRUE(has_warning(r.body, "high", "桃仁"));
  EXPECT_TRUE(has_warning(r.body, "high", "红花"));
  // Not pregnant: the same points stay and no pregnancy warning is raised.
  auto open = api_->post("/api/diagnosis/",
                         request({{"chief_complaint", "痛经，经血有块"}, {"tongue", {{"color", "紫"}}}}));
  auto open_codes = codes_of(open.body);
  EXPECT_EQ(std::count(open_codes.begin(), open_codes.end(), "SP6"), 1);
  EXPECT_FALSE(has_warning(open.body, "high", "桃仁"));
}

TEST_F(Diagnosis, AllergiesRemoveTheHerbInEitherLanguage) {
  for (const char* allergy : {"licorice", "甘草", "Licorice root"}) {
    auto r = api_->post(
        "/api/diagnosis/",
        request({{"chief_complaint", "咳嗽，咽痒"}, {"symptoms", {"咳痰不爽"}}, {"allergies", {allergy}}}));
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body["herbal_treatment"][0]["formula_name_cn"], "止嗽散");
    auto herbs = herbs_of(r.body);
    EXPECT_EQ(std::count(herbs.begin(), herbs.end(), "甘草"), 0) << allergy;
    EXPECT_TRUE(has_warning(r.body, "high", "甘草")) << allergy;
  }
  auto unrelated = api_->post("/api/diagnosis/",
                              request({{"chief_complaint", "咳嗽，咽痒"}, {"allergies", {"penicillin"}}}));
  auto herbs = herbs_of(unrelated.body);
  EXPECT_EQ(std::count(herbs.begin(), herbs.end(), "甘草"), 1);
  EXPECT_FALSE(has_warning(unrelated.body, "high", "甘草"));
}

TEST_F(Diagnosis, IncompatiblePairsWithWhatThePatientTakes) {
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
  for (const auto& c : cases) {
    auto r = api_->post("/api/diagnosis/", c.body);
    EXPECT_EQ(r.status, 400) << c.body.dump();
    EXPECT_EQ(r.body["detail"], c.detail) << c.body.dump();
  }
}

TEST_F(Diagnosis, AnEngineFailureIs502) {
  ASSERT_EQ(api_->post("/api/test/fail-next", {{"path", "/api/diagnosis/"}, {"status", 502}}).status, 200);
  auto r = api_->post("/api/diagnosis/", request({{"chief_complaint", "头痛"}}));
  EXPECT_EQ(r.status, 502);
  EXPECT_TRUE(r.body["detail"].is_string());
}

}  // namespace
}  // namespace lgv::service::testing
