#pragma once
// The reference data that the service ships: read once at start from service/data/*.json,
// checked, and kept read-only in memory (so requests share it without locks).
#include <nlohmann/json.hpp>

#include <expected>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace lgv::service {

struct Meridian {
  std::string code;      // "ST"
  std::string name_cn;   // "足阳明胃经"
  std::string name_en;   // "Stomach Meridian of Foot-Yangming"
  std::string short_cn;  // "胃"
  std::string short_en;  // "Stomach"
  std::vector<std::string> aliases;
  std::string label;  // the text offered as a filter choice: "足阳明胃经 Stomach (ST)"
};

struct Insurer {
  std::string id;
  std::string country;
  nlohmann::json entry;               // the insurer without its plans
  std::vector<nlohmann::json> plans;  // each carries insurer_id and insurer_name
};

// The names a record is found by.
struct NameKeys {
  std::string name_cn;
  std::vector<std::string> cn_aliases;
  std::string name_en;                  // lower case
  std::string pinyin;                   // folded: "huangqi"
  std::string code;                     // lower case ("st36"), acupoints only
  std::string latin;                    // lower case, herbs only
  std::vector<std::string> en_aliases;  // lower case
};

struct Herb {
  nlohmann::json entry;  // the reply shape
  NameKeys keys;
  std::vector<std::string> meridians;  // codes
  std::string pregnancy;               // "", "caution" or "forbidden"
  bool toxic = false;
  // Each Chinese alias's own pinyin: a prepared form is another material than the raw herb
  // (炙甘草 "Zhi Gan Cao", not "Gan Cao"), and a prescription must say which.
  std::map<std::string, std::string> alias_pinyin;
};

struct Formula {
  nlohmann::json entry;
  NameKeys keys;
};

struct Acupoint {
  nlohmann::json entry;
  NameKeys keys;
  std::string meridian_code;  // "ST", or "EX" for the extra points
  std::string pregnancy;
};

struct Classic {
  nlohmann::json entry;  // source_name, chapter, text_excerpt, modern_interpretation
  std::string id;
  std::string text_cn;  // excerpt, interpretation and keywords, for matching Chinese queries
  std::string text_en;  // lower-cased interpretation and keywords, for English queries
  std::vector<std::string> keywords;
};

struct SymptomRule {
  std::vector<std::string> cn;
  std::vector<std::string> cn_en;  // the English of each Chinese term, for explanations
  std::vector<std::string> en;     // lower case
  double weight = 1;
};

struct Pattern {
  std::string id, name_cn, name_en, framework;
  std::vector<SymptomRule> symptoms;
  std::map<std::string, std::vector<std::string>> tongue;  // color, coating, shape, moisture, zones
  std::vector<std::string> pulse;
  std::string formula;
  std::string rationale, rationale_en, modifications, modifications_en;
  std::vector<std::string> points;
  std::string technique;  // tonify, reduce, even
  // The pattern's reading of the findings ("肾阳虚衰" / "kidney yang deficiency"); the explanation
  // puts the request's own findings before it.
  std::string reading, reading_en;
  std::string dietary_advice, dietary_advice_en;
  std::vector<std::string> citations;
  std::vector<std::string> icd10;
};

struct IcdRule {
  std::string code, description;
  std::vector<std::string> terms_cn, terms_en;
};

struct IncompatiblePair {
  std::string a, b;
  std::string a_en, b_en;  // pinyin
  std::string kind;        // "十八反" or "十九畏"
};

struct GlossaryTerm {
  std::string cn, en;
};

struct ReferenceData {
  std::vector<Meridian> meridians;
  std::vector<Insurer> insurers;
  std::map<std::string, std::size_t> plan_index;  // plan id -> insurer position
  std::vector<Herb> herbs;
  std::vector<Formula> formulas;
  std::vector<Acupoint> acupoints;
  std::vector<Classic> classics;
  std::vector<Pattern> patterns;
  std::vector<IcdRule> icd10;
  std::vector<IncompatiblePair> incompatible;
  std::vector<GlossaryTerm> glossary;

  const Herb* herb_named(const std::string& name) const;  // Chinese name or alias, or pinyin
  // The English (pinyin) name of a herb as written: an alias gets its own; unknown names stay as they are.
  std::string herb_pinyin(const std::string& name) const;
  const Formula* formula_named(const std::string& name_cn) const;
  const Acupoint* acupoint_by_code(const std::string& code) const;
  const Classic* classic_by_id(const std::string& id) const;
  const IcdRule* icd_by_code(const std::string& code) const;

  const Meridian* meridian_by_code(const std::string& code) const;
  // Resolves a filter text (a label from the meridian list, a code, a Chinese or English name).
  const Meridian* find_meridian(const std::string& text) const;
};

// Reads every file; the error names the file and what is wrong with it.
std::expected<ReferenceData, std::string> load_reference(const std::filesystem::path& dir);

}  // namespace lgv::service
