// Letters and report translation.
#include "service_fixture.h"

namespace lgv::service::testing {
namespace {

using Documents = ServiceTest;

// A full valid prior-auth body that other tests patch one field at a time; it asks for 12 sessions
// while its insurer rules allow 8, and gives Chinese tongue and pulse findings the letter must
// render in English.
json prior_auth_request() {
  return {
      {"letter_type", "prior_auth"},
      {"patient_name", "Mary Ann Lee"},
      {"patient_dob", "1980-03-15"},
      {"diagnosis_codes", {{{"code", "M54.50"}, {"description", "Low back pain, unspecified"}}}},
      {"cpt_codes", {{{"code", "97810"}, {"description", "Acupuncture, initial 15 min"}, {"units", 1}}}},
      {"chief_complaint", "Chronic low back pain"},
      {"treatment_summary", "Shenshu (BL23): tonifies the kidney\nFormula: Du Huo Ji Sheng Tang"},
      {"tongue_pulse", "Tongue: color: 淡白; Pulse: quality: 沉,细"},
      {"pain_scores", {{"pre", 7}, {"post", 4}}},
      {"sessions_requested", 12},
      {"treatment_frequency", "2x/week for 6 weeks"},
      {"insurer_name", "Great Lakes Benefit Alliance"},
      {"prior_auth_rules", {{"max_sessions_per_request", 8}, {"documentation", {"Pain scores at baseline"}}}},
      {"provider_name", "Dr Lin"},
      {"provider_npi", "1234567893"},
      {"clinic_name", "Lotus Clinic"},
      {"clinic_phone", "555-0100"}};
}

// No CJK characters: the letter PDFs are drawn with a Latin-only font.
bool latin_only(const std::string& s) {
  // Looks for a UTF-8 three-byte lead byte of E3 or above, which starts a code point of U+3000 or
  // higher; lower leads such as E2, used for the em dash U+2014, pass.
  for (std::size_t i = 0; i + 2 < s.size(); ++i) {
    unsigned char a = s[i];
    if ((a & 0xF0) == 0xE0 && a >= 0xE3) return false;  // U+3000 and above
  }
  return true;
}

// Every prior-auth section must be non-empty Latin text, and each request field must show up in
// its section.
TEST_F(Documents, PriorAuthorizationFillsEverySectionFromTheRequest) {
  auto r = api_->post("/api/letters/generate", prior_auth_request());
  ASSERT_EQ(r.status, 200) << r.raw;
  const auto& s = r.body["sections"];
  for (const char* k : {"re_line", "introduction", "clinical_presentation", "medical_necessity",
                        "treatment_plan", "conclusion"}) {
    ASSERT_TRUE(s[k].is_string()) << k;
    EXPECT_FALSE(s[k].get<std::string>().empty()) << k;
    EXPECT_TRUE(latin_only(s[k].get<std::string>())) << k << ": " << s[k];
  }
  EXPECT_NE(s["re_line"].get<std::string>().find("Mary Ann Lee"), std::string::npos);
  // 12 comes from sessions_requested, which agrees with the cadence of 2x/week for 6 weeks.
  EXPECT_NE(s["introduction"].get<std::string>().find("12 acupuncture sessions"), std::string::npos);
  EXPECT_NE(s["introduction"].get<std::string>().find("Great Lakes Benefit Alliance"), std::string::npos);
  EXPECT_NE(s["clinical_presentation"].get<std::string>().find("M54.50"), std::string::npos);
  // The baseline pain score of 7 appears on a 10-point scale as "7/10".
  EXPECT_NE(s["clinical_presentation"].get<std::string>().find("7/10"), std::string::npos);
  // Chinese findings in tongue_pulse are rendered in English inside the letter.
  EXPECT_NE(s["clinical_presentation"].get<std::string>().find("pale"),
            std::string::npos);  // 淡白 in English
  // The insurer's max_sessions_per_request of 8 is stated even though 12 sessions are requested.
  EXPECT_NE(s["medical_necessity"].get<std::string>().find("up to 8 sessions"), std::string::npos);
  EXPECT_NE(s["treatment_plan"].get<std::string>().find("2x/week for 6 weeks"), std::string::npos);
  EXPECT_NE(s["conclusion"].get<std::string>().find("555-0100"), std::string::npos);
}

// An appeal has its own section set and must answer the given denial reason.
TEST_F(Documents, AppealFillsItsSectionsAndAnswersTheDenialReason) {
  json body = {{"letter_type", "appeal"},
               {"patient_name", "Wei Zhang"},
               {"diagnosis_codes", json::array()},
               {"cpt_codes", json::array()},
               {"denial_reason", "Service considered experimental"},
               {"denial_date", "2025-02-01"},
               {"claim_reference", "CLM-2025-12345"}};
  auto r = api_->post("/api/letters/generate", body);
  ASSERT_EQ(r.status, 200) << r.raw;
  const auto& s = r.body["sections"];
  for (const char* k : {"re_line", "introduction", "denial_rebuttal", "clinical_evidence",
                        "regulatory_support", "conclusion"}) {
    ASSERT_TRUE(s[k].is_string()) << k;
    EXPECT_FALSE(s[k].get<std::string>().empty()) << k;
  }
  EXPECT_NE(s["re_line"].get<std::string>().find("CLM-2025-12345"), std::string::npos);
  // The rebuttal must answer the "experimental" reason in kind.
  EXPECT_NE(s["denial_rebuttal"].get<std::string>().find("neither experimental"), std::string::npos);
  // Appeal sections do not include the prior-auth medical_necessity section.
  EXPECT_FALSE(s.contains("medical_necessity"));
}

// What a payer reads: sentences ended once, texts set inside a sentence in lower case, one sign-off
// (the letter's signature block), no Chinese.
TEST_F(Documents, LetterSectionsAreCleanSentences) {
  // Each case patches one field of the prior-auth body and names a section and a part of it that
  // must appear.
  struct Case {
    const char* label;
    json patch;
    const char* section;
    std::string expected;  // a part of that section
  };
  // Trailing full stops must not double up, a sentence-leading text is lowercased but an all-caps
  // abbreviation keeps its case, a description in parentheses loses its full stop, and Chinese
  // findings become English joined with ", ".
  const Case cases[] = {
      {"complaint ending in a full stop",
       {{"chief_complaint", "Lumbar disc herniation."}},
       "clinical_presentation",
       "presents with lumbar disc herniation. "},
      {"complaint starting with an abbreviation",
       {{"chief_complaint", "ACL strain"}},
       "clinical_presentation",
       "presents with ACL strain."},
      {"treatment ending in a full stop",
       {{"treatment_summary", "Formula: Du Huo Ji Sheng Tang."}},
       "treatment_plan",
       "Treatment: Formula: Du Huo Ji Sheng Tang."},
      {"description ending in a full stop",
       {{"diagnosis_codes", {{{"code", "M51.26"}, {"description", "Lumbar disc herniation."}}}}},
       "clinical_presentation",
       "M51.26 (Lumbar disc herniation)."},
      {"findings ending in a full stop",
       {{"tongue_pulse", "Tongue: pale."}},
       "clinical_presentation",
       "Examination findings: Tongue: pale. "},
      {"frequency ending in a full stop",
       {{"treatment_frequency", "2x/week for 6 weeks."}},
       "introduction",
       "12 acupuncture sessions (2x/week for 6 weeks)"},
      {"Chinese findings",
       {{"tongue_pulse", "Tongue: moisture: 润; Pulse: quality: 沉,细,迟"}},
       "clinical_presentation",
       "moisture: moist; Pulse: quality: deep, thin, slow."},
  };
  for (const auto& c : cases) {
    // A fresh copy of the base body per case, so patches do not leak between cases.
    json body = prior_auth_request();
    for (auto& [k, v] : c.patch.items()) body[k] = v;
    auto r = api_->post("/api/letters/generate", body);
    ASSERT_EQ(r.status, 200) << c.label << ": " << r.raw;
    std::string section = r.body["sections"][c.section];
    EXPECT_NE(section.find(c.expected), std::string::npos) << c.label << ": " << section;
    // Every section is checked, not only the patched one, for doubled or misplaced punctuation,
    // sign-off words and non-Latin text.
    for (const auto& [key, value] : r.body["sections"].items()) {
      std::string t = value;
      // Besides punctuation, any sign-off word is rejected, because the signature block is the
      // letter's only sign-off.
      for (const char* fault : {"..", " .", ".,", ",.", "Sincerely", "Respectfully"})
        EXPECT_EQ(t.find(fault), std::string::npos)
            << c.label << ", " << key << " holds \"" << fault << "\": " << t;
      EXPECT_TRUE(latin_only(t)) << c.label << ", " << key << ": " << t;
    }
  }
}

TEST_F(Documents, TheAppealSignsOffOnlyInItsSignatureBlock) {
  // A minimal appeal whose complaint and denial reason both end in a full stop.
  json body = {{"letter_type", "appeal"},         {"patient_name", "Wei Zhang"},
               {"chief_complaint", "Neck pain."}, {"denial_reason", "Not medically necessary."},
               {"provider_name", "Dr Lin"},       {"provider_npi", "1234567893"}};
  auto r = api_->post("/api/letters/generate", body);
  ASSERT_EQ(r.status, 200) << r.raw;
  std::string all;
  // Sections are joined with newlines so one search covers the whole letter.
  for (const auto& [key, value] : r.body["sections"].items()) all += value.get<std::string>() + "\n";
  for (const char* sign_off : {"Sincerely", "Respectfully", "submitted by", "Yours"})
    EXPECT_EQ(all.find(sign_off), std::string::npos) << sign_off << " in: " << all;
  // The denial reason is quoted with its own full stop removed and a single full stop after the
  // closing quote.
  EXPECT_NE(all.find("The denial states: \"Not medically necessary\"."), std::string::npos) << all;
  // The provider's NPI must appear in the conclusion.
  EXPECT_NE(r.body["sections"]["conclusion"].get<std::string>().find("NPI 1234567893"), std::string::npos);
  EXPECT_EQ(all.find(".."), std::string::npos) << all;
}

// When the cadence reads "Nx/week for M weeks", N times M replaces the sessions asked for, up to
// 200; other wording or an empty cadence keeps the number asked.
TEST_F(Documents, TheSessionsAskedForAgreeWithTheCadenceNamed) {
  struct Case {
    long long sessions;
    std::string frequency;
    long long asked;
  };
  // 7 with 2x/week for 4 weeks gives 8, 10 with 3x/week for 4 weeks gives 12, 3 with 1x/week for 1
  // week gives 1, "twice weekly" and "" keep 5, and 3x/week for 400 weeks is 1200, capped at 200.
  const Case cases[] = {
      {7, "2x/week for 4 weeks", 8},     {12, "2x/week for 6 weeks", 12}, {10, "3x/week for 4 weeks", 12},
      {3, "1x/week for 1 week", 1},      {5, "twice weekly", 5},          {5, "", 5},
      {9, "3x/week for 400 weeks", 200},
  };
  for (const auto& c : cases) {
    json body = prior_auth_request();
    body["sessions_requested"] = c.sessions;
    body["treatment_frequency"] = c.frequency;
    // The insurer rules are removed so their 8-session limit cannot affect the number in the
    // letter.
    body.erase("prior_auth_rules");
    auto r = api_->post("/api/letters/generate", body);
    ASSERT_EQ(r.status, 200) << c.frequency << ": " << r.raw;
    const auto& s = r.body["sections"];
    // The number must appear both in the introduction and in the treatment plan.
    std::string n = std::to_string(c.asked);
    EXPECT_NE(s["introduction"].get<std::string>().find(n + " acupuncture sessions"), std::string::npos)
        << c.frequency << ": " << s["introduction"];
    EXPECT_NE(s["treatment_plan"].get<std::string>().find("Requested: " + n + " sessions"), std::string::npos)
        << c.frequency << ": " << s["treatment_plan"];
  }
}

TEST_F(Documents, LetterRequestErrors) {
  struct Case {
    json patch;
    std::string detail;
  };
  // A null patient_name is refused like an empty one, a pre-treatment score of 14 falls outside 0
  // to 10, and 0 sessions falls below 1.
  const Case cases[] = {
      {{{"letter_type", "thank_you"}}, "letter_type must be \"prior_auth\" or \"appeal\""},
      {{{"patient_name", ""}}, "patient_name is required"},
      {{{"patient_name", nullptr}}, "patient_name is required"},
      {{{"diagnosis_codes", "M54.50"}}, "diagnosis_codes must be a list of codes"},
      {{{"pain_scores", {{"pre", 14}}}}, "pain_scores.pre must be a number from 0 to 10"},
      {{{"sessions_requested", 0}}, "sessions_requested must be a whole number from 1 to 200"},
  };
  // Each case patches a valid body, so exactly one field is wrong and its own detail message is
  // expected.
  for (const auto& c : cases) {
    json body = prior_auth_request();
    for (auto& [k, v] : c.patch.items()) body[k] = v;
    auto r = api_->post("/api/letters/generate", body);
    EXPECT_EQ(r.status, 400) << c.patch.dump();
    EXPECT_EQ(r.body["detail"], c.detail) << c.patch.dump();
  }
}

// Chinese report text is rendered through the glossary, and text that is already English comes
// back unchanged.
TEST_F(Documents, TranslationUsesTheGlossaryAndPassesEnglishThrough) {
  json body = {{"report_type", "soap"},
               {"payload",
                {{"soapS", "腰痛三个月，乏力\nPain: 7/10"},
                 {"soapO", "Tongue: color: 淡白, coating: 薄白"},
                 {"soapA", "肾阳虚证 — 脏腑辨证, 82%"},
                 {"soapP", "肾俞 (BL23), 三阴交 (SP6)\nFormula: 肾气丸"}}}};
  auto r = api_->post("/api/translation/report", body);
  ASSERT_EQ(r.status, 200) << r.raw;
  const auto& e = r.body["english"];
  // Chinese numbers such as 三个月 become digits, and English lines in the same field are kept.
  EXPECT_EQ(e["soapS"], "Low back pain 3 months, fatigue\nPain: 7/10");
  EXPECT_EQ(e["soapO"], "Tongue: color: pale, coating: thin white");
  // The em dash becomes "-" and the framework is written in lowercase in a SOAP report.
  EXPECT_EQ(e["soapA"], "Kidney Yang Deficiency - zang-fu differentiation, 82%");
  EXPECT_EQ(e["soapP"], "Shenshu (BL23), Sanyinjiao (SP6)\nFormula: Shen Qi Wan (Kidney Qi Pill)");
  json english = {{"report_type", "clinical"}, {"payload", {{"soapS", "Neck pain after a draught."}}}};
  auto same = api_->post("/api/translation/report", english);
  ASSERT_EQ(same.status, 200);
  // English-only text comes back unchanged, full stop included.
  EXPECT_EQ(same.body["english"]["soapS"], "Neck pain after a draught.");
  // A field absent from the payload comes back as an empty string rather than being left out.
  EXPECT_EQ(same.body["english"]["soapO"], "");
}

// A refinement reads as English: findings as the consultation stores them, names without their
// English gloss said twice.
TEST_F(Documents, RefinedFindingsReadAsCleanEnglish) {
  // Each case sends one Chinese text as soapO and expects its exact English rendering.
  struct Case {
    std::string chinese, english;
  };
  // A name followed by its English gloss in ASCII or full-width parentheses, or by a repeated
  // "Zang-fu", is rendered once; 适中 becomes "normal moisture", and a numeric rate is kept as
  // given.
  const Case cases[] = {
      {"Tongue: color: 淡白, coating: 白厚, shape: 齿痕, moisture: 润",
       "Tongue: color: pale, coating: thick white, shape: teeth-marked, moisture: moist"},
      {"Tongue: color: 红, coating: 黄, shape: 正常, moisture: 燥",
       "Tongue: color: red, coating: yellow, shape: normal, moisture: dry"},
      {"Tongue: color: 紫, moisture: 适中", "Tongue: color: purple, moisture: normal moisture"},
      {"Pulse: rate: 62, quality: 沉,细,迟", "Pulse: rate: 62, quality: deep, thin, slow"},
      {"肾阳虚证 (Kidney Yang Deficiency) — 脏腑辨证 Zang-fu, 95%",
       "Kidney Yang Deficiency - zang-fu differentiation, 95%"},
      {"肾阳虚证（Kidney Yang Deficiency）", "Kidney Yang Deficiency"},
      {"肾俞 (BL23)", "Shenshu (BL23)"},
  };
  for (const auto& c : cases) {
    json body = {{"report_type", "soap"}, {"payload", {{"soapO", c.chinese}}}};
    auto r = api_->post("/api/translation/report", body);
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["english"]["soapO"], c.english) << c.chinese;
  }
}

// An empty soapA in a clinical report is written from the first context pattern as name, framework
// in parentheses, and the translated explanation.
TEST_F(Documents, ClinicalTranslationWritesAnEmptyAssessmentFromTheContext) {
  json body = {{"report_type", "clinical"},
               {"payload",
                {{"soapS", "头痛"},
                 {"soapA", ""},
                 {"diagnosisContext",
                  {{"patterns",
                    {{{"pattern", "Ascendant Liver Yang"},
                      {"framework", "脏腑辨证"},
                      {"explanation", "头痛眩晕"}}}}}}}}};
  auto r = api_->post("/api/translation/report", body);
  ASSERT_EQ(r.status, 200) << r.raw;
  // Here the framework is capitalised as "Zang-fu differentiation", unlike the lowercase form in
  // the SOAP assessment.
  EXPECT_EQ(r.body["english"]["soapA"], "Ascendant Liver Yang (Zang-fu differentiation): Headache vertigo");
}

// A missing or unknown report_type, a payload that is not an object, or a payload field that is
// not text each gives 400; only the status is checked.
TEST_F(Documents, TranslationErrors) {
  EXPECT_EQ(api_->post("/api/translation/report", {{"payload", json::object()}}).status, 400);
  EXPECT_EQ(
      api_->post("/api/translation/report", {{"report_type", "poem"}, {"payload", json::object()}}).status,
      400);
  EXPECT_EQ(api_->post("/api/translation/report", {{"report_type", "soap"}, {"payload", "text"}}).status,
            400);
  EXPECT_EQ(
      api_->post("/api/translation/report", {{"report_type", "soap"}, {"payload", {{"soapS", 3}}}}).status,
      400);
}

}  // namespace
}  // namespace lgv::service::testing
