#include "diagnosis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

#include "text.h"

namespace lgv::service {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxText = 5000;
constexpr std::size_t kMaxItems = 100;

Result<std::string> opt_string(const json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::string();
  if (!it->is_string()) return fail(400, std::string(key) + " must be text");
  if (it->get<std::string>().size() > kMaxText) return fail(400, std::string(key) + " is too long");
  return it->get<std::string>();
}

Result<std::vector<std::string>> opt_strings(const json& body, const char* key) {
  std::vector<std::string> out;
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return out;
  if (!it->is_array()) return fail(400, std::string(key) + " must be a list of texts");
  if (it->size() > kMaxItems) return fail(400, std::string(key) + " has too many entries");
  for (const auto& v : *it) {
    if (!v.is_string()) return fail(400, std::string(key) + " must be a list of texts");
    if (v.get<std::string>().size() > kMaxText)
      return fail(400, std::string(key) + " holds a text that is too long");
    out.push_back(v.get<std::string>());
  }
  return out;
}

Result<std::map<std::string, std::string>> opt_findings(const json& body, const char* key) {
  std::map<std::string, std::string> out;
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return out;
  if (!it->is_object()) return fail(400, std::string(key) + " must be an object");
  for (const auto& [k, v] : it->items()) {
    if (v.is_null()) continue;
    if (!v.is_string()) return fail(400, std::string(key) + "." + k + " must be text");
    if (v.get<std::string>().size() > kMaxText) return fail(400, std::string(key) + "." + k + " is too long");
    out[k] = v.get<std::string>();
  }
  return out;
}

// Everything the engine matches symptom words against, once in its own case and once lower-cased.
struct Corpus {
  std::string main;     // complaint and symptoms
  std::string history;  // past history, weighed at half
  bool has(const std::string& term, bool in_history) const {
    const std::string& t = in_history ? history : main;
    if (text::has_cjk(term)) return text::contains(t, term);
    return text::contains_from_word_start(t, text::lower(term));
  }
};

struct Evidence {
  std::vector<std::string> cn;
  std::vector<std::string> en;
};

struct Scored {
  const Pattern* pattern;
  double score = 0;
  double symptom_score = 0;
  Evidence evidence;
};

bool listed(const std::vector<std::string>& v, const std::string& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      if (!text::trim(cur).empty()) out.push_back(text::trim(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!text::trim(cur).empty()) out.push_back(text::trim(cur));
  return out;
}

// Pulse qualities of the request, with a counted rate read as rapid (over 90) or slow (under 60).
std::vector<std::string> pulse_qualities(const DiagnosisRequest& r) {
  // The intake joins with ","; the full-width and enumeration commas are accepted too.
  std::string normalized = r.pulse_quality;
  text::replace_all(normalized, "，", ",");
  text::replace_all(normalized, "、", ",");
  std::vector<std::string> q = split(normalized, ',');
  const char* p = r.pulse_rate.c_str();
  while (*p && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
  if (*p) {
    long bpm = std::strtol(p, nullptr, 10);
    if (bpm > 90 && !listed(q, "数")) q.push_back("数");
    if (bpm > 0 && bpm < 60 && !listed(q, "迟")) q.push_back("迟");
  }
  return q;
}

const std::map<std::string, std::string>& tongue_words() {
  static const std::map<std::string, std::string> m = {
      {"淡红", "pale red"},     {"红", "red"},          {"深红", "dark red"},     {"紫", "purple"},
      {"淡白", "pale"},         {"薄白", "thin white"}, {"白厚", "thick white"},  {"黄", "yellow"},
      {"黄厚", "thick yellow"}, {"灰黑", "grey-black"}, {"无苔", "no coating"},   {"正常", "normal"},
      {"胖大", "swollen"},      {"瘦薄", "thin"},       {"齿痕", "teeth-marked"}, {"裂纹", "cracked"},
      {"歪斜", "deviated"},     {"燥", "dry"},          {"润", "moist"},          {"适中", "normal moisture"},
      {"浮", "floating"},       {"沉", "deep"},         {"迟", "slow"},           {"数", "rapid"},
      {"虚", "vacuous"},        {"实", "replete"},      {"滑", "slippery"},       {"涩", "choppy"},
      {"弦", "wiry"},           {"紧", "tight"},        {"洪", "surging"},        {"细", "thin"},
      {"濡", "soggy"},          {"弱", "weak"},         {"微", "faint"},          {"代", "intermittent"},
      {"tip", "tip"},           {"center", "centre"},   {"root", "root"},         {"sides", "sides"}};
  return m;
}

std::string en_word(const std::string& cn) {
  auto it = tongue_words().find(cn);
  return it == tongue_words().end() ? cn : it->second;
}

Scored score_pattern(const Pattern& p, const Corpus& corpus, const DiagnosisRequest& r,
                     const std::vector<std::string>& pulse) {
  Scored s{&p, 0, 0, {}};
  for (const auto& rule : p.symptoms) {
    std::string hit;
    bool in_history = false;
    for (const auto& t : rule.cn)
      if (hit.empty() && corpus.has(t, false)) hit = t;
    for (const auto& t : rule.en)
      if (hit.empty() && corpus.has(t, false)) hit = t;
    if (hit.empty()) {
      for (const auto& t : rule.cn)
        if (hit.empty() && corpus.has(t, true)) hit = t;
      for (const auto& t : rule.en)
        if (hit.empty() && corpus.has(t, true)) hit = t;
      in_history = !hit.empty();
    }
    if (hit.empty()) continue;
    double w = in_history ? rule.weight / 2 : rule.weight;
    s.symptom_score += w;
    std::string cn = rule.cn.empty() ? hit : rule.cn.front();
    std::string en = rule.en.empty() ? hit : rule.en.front();
    s.evidence.cn.push_back(cn);
    s.evidence.en.push_back(en);
  }
  s.score = s.symptom_score;
  static const std::map<std::string, double> kWeights = {
      {"color", 1.5}, {"coating", 1.5}, {"shape", 1.0}, {"moisture", 0.5}};
  for (const auto& [key, weight] : kWeights) {
    auto mine = r.tongue.find(key);
    auto theirs = p.tongue.find(key);
    if (mine == r.tongue.end() || theirs == p.tongue.end() || mine->second.empty()) continue;
    if (key == "moisture" && mine->second == "适中") continue;
    if (listed(theirs->second, mine->second)) {
      s.score += weight;
      s.evidence.cn.push_back("舌" + mine->second);
      s.evidence.en.push_back(en_word(mine->second) + (key == "coating"    ? " coating"
                                                       : key == "moisture" ? " (moisture)"
                                                                           : " tongue"));
    }
  }
  auto zones = r.tongue.find("abnormal_zones");
  auto pz = p.tongue.find("zones");
  if (zones != r.tongue.end() && pz != p.tongue.end())
    for (const auto& z : split(zones->second, ','))
      if (listed(pz->second, z)) {
        s.score += 0.5;
        s.evidence.en.push_back("tongue " + en_word(z) + " marked");
      }
  for (const auto& q : pulse)
    if (listed(p.pulse, q)) {
      s.score += 1.5;
      s.evidence.cn.push_back("脉" + q);
      s.evidence.en.push_back(en_word(q) + " pulse");
    }
  return s;
}

// The most a pattern can score: all its symptom rules, a full tongue and two pulse qualities.
double max_score(const Pattern& p) {
  double m = 0;
  for (const auto& r : p.symptoms) m += r.weight;
  static const std::map<std::string, double> kWeights = {
      {"color", 1.5}, {"coating", 1.5}, {"shape", 1.0}, {"moisture", 0.5}};
  for (const auto& [key, w] : kWeights)
    if (p.tongue.count(key)) m += w;
  return m + 3.0;
}

// Confidence grows with the evidence found and with how much of the pattern's picture it covers.
double confidence(const Scored& s) {
  double coverage = std::min(1.0, s.score / max_score(*s.pattern));
  double c = 0.2 + 0.45 * std::min(1.0, s.score / 10.0) + 0.35 * coverage;
  return std::round(std::min(c, 0.95) * 100) / 100;
}

json warning(const std::string& severity, const std::string& cn, const std::string& en,
             std::vector<std::string> herbs) {
  return json{{"severity", severity}, {"message", cn}, {"message_en", en}, {"herbs_involved", herbs}};
}

// An allergy entry names a herb when it holds one of the herb's names, or is held by one.
bool allergy_matches(const Herb& h, const std::string& allergy) {
  std::string a = text::trim(allergy);
  if (a.empty()) return false;
  std::string low = text::lower(a);
  if (text::contains(a, h.keys.name_cn) || h.keys.name_cn == a) return true;
  for (const auto& c : h.keys.cn_aliases)
    if (text::contains(a, c)) return true;
  std::vector<std::string> latin_names = {h.keys.name_en, h.keys.latin,
                                          text::lower(h.entry.value("pinyin", ""))};
  for (const auto& e : h.keys.en_aliases) latin_names.push_back(e);
  for (const auto& n : latin_names) {
    if (n.size() < 4) continue;
    if (text::contains_word(n, low) || text::contains_word(low, n)) return true;
  }
  return false;
}

struct SuggestedHerb {
  std::string name;  // as the formula writes it
  std::string dosage;
  const Herb* herb;
};

std::string points_technique(const Pattern& p, bool cn) {
  if (p.technique == "tonify") return cn ? "补法" : "Tonifying technique";
  if (p.technique == "reduce") return cn ? "泻法" : "Reducing technique";
  return cn ? "平补平泻" : "Even technique";
}

std::vector<std::string> list_of(const json& e, const char* key) {
  std::vector<std::string> out;
  if (e.contains(key) && e[key].is_array())
    for (const auto& v : e[key]) out.push_back(v.get<std::string>());
  return out;
}

std::vector<std::string> first_n(std::vector<std::string> v, std::size_t n) {
  if (v.size() > n) v.resize(n);
  return v;
}

// "0.5–0.8 寸，不宜深刺" -> "0.5–0.8 cun": the measure, in English.
std::string depth_en(const std::string& depth) {
  std::string d = depth;
  for (const char* stop : {"，", "；", "（"}) {
    auto pos = d.find(stop);
    if (pos != std::string::npos) d = d.substr(0, pos);
  }
  text::replace_all(d, " 寸", " cun");
  text::replace_all(d, "寸", " cun");
  return text::trim(d);
}

bool is_pain_code(const std::string& code) {
  for (const char* p : {"M54", "M25", "M79", "R51", "G43", "G44", "N94.6", "R52", "R10", "R07"})
    if (code.starts_with(p)) return true;
  return false;
}

}  // namespace

Result<DiagnosisRequest> parse_diagnosis_request(const json& body) {
  DiagnosisRequest r;
  auto cc = opt_string(body, "chief_complaint");
  if (!cc) return std::unexpected(cc.error());
  r.chief_complaint = *cc;
  auto sy = opt_strings(body, "symptoms");
  if (!sy) return std::unexpected(sy.error());
  r.symptoms = *sy;
  auto tongue = opt_findings(body, "tongue");
  if (!tongue) return std::unexpected(tongue.error());
  r.tongue = *tongue;
  auto pulse = opt_findings(body, "pulse");
  if (!pulse) return std::unexpected(pulse.error());
  r.pulse_rate = (*pulse)["rate"];
  r.pulse_quality = (*pulse)["quality"];
  for (auto [key, field] :
       {std::pair{"duration", &r.duration}, std::pair{"patient_history", &r.patient_history},
        std::pair{"gender", &r.gender}}) {
    auto v = opt_string(body, key);
    if (!v) return std::unexpected(v.error());
    *field = *v;
  }
  auto allergies = opt_strings(body, "allergies");
  if (!allergies) return std::unexpected(allergies.error());
  r.allergies = *allergies;
  if (body.contains("is_pregnant") && !body["is_pregnant"].is_null()) {
    if (!body["is_pregnant"].is_boolean()) return fail(400, "is_pregnant must be true or false");
    r.is_pregnant = body["is_pregnant"].get<bool>();
  }
  if (body.contains("age") && !body["age"].is_null()) {
    if (!body["age"].is_number_integer() || body["age"].get<long long>() < 0 ||
        body["age"].get<long long>() > 150)
      return fail(400, "age must be a whole number of years");
    r.age = static_cast<int>(body["age"].get<long long>());
  }
  bool any_symptom = false;
  for (const auto& s : r.symptoms) any_symptom = any_symptom || !text::trim(s).empty();
  if (text::trim(r.chief_complaint).empty() && !any_symptom)
    return fail(400, "Give a chief complaint or at least one symptom");
  return r;
}

DiagnosisOutcome diagnose(const ReferenceData& ref, const DiagnosisRequest& r) {
  Corpus corpus;
  corpus.main = r.chief_complaint;
  for (const auto& s : r.symptoms) corpus.main += "\n" + s;
  corpus.main += "\n" + r.duration;
  corpus.main = text::lower(corpus.main);
  corpus.history = text::lower(r.patient_history);
  auto pulse = pulse_qualities(r);

  std::vector<Scored> scored;
  for (const auto& p : ref.patterns) {
    Scored s = score_pattern(p, corpus, r, pulse);
    if (s.symptom_score >= 1.5 || s.score >= 5) scored.push_back(std::move(s));
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& a, const Scored& b) { return a.score > b.score; });
  std::vector<Scored> chosen;
  for (const auto& s : scored) {
    if (chosen.empty())
      chosen.push_back(s);
    else if (chosen.size() < 3 && s.score >= 3 && s.score >= chosen.front().score * 0.5)
      chosen.push_back(s);
  }

  json result;
  result["patterns"] = json::array();
  result["herbal_treatment"] = json::array();
  result["acupuncture_treatment"] = json::array();
  result["safety_warnings"] = json::array();
  result["citations"] = json::array();
  json& warnings = result["safety_warnings"];

  double previous = 1.0;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const auto& s = chosen[i];
    double c = std::min(confidence(s), i == 0 ? 0.95 : std::round((previous - 0.01) * 100) / 100);
    previous = c;
    std::string why_cn =
        s.evidence.cn.empty() ? "" : "（依据：" + text::join(first_n(s.evidence.cn, 6), "、") + "）";
    std::string why_en =
        s.evidence.en.empty() ? "" : " Findings: " + text::join(first_n(s.evidence.en, 6), ", ") + ".";
    result["patterns"].push_back({{"pattern_name_cn", s.pattern->name_cn},
                                  {"pattern_name_en", s.pattern->name_en},
                                  {"confidence", c},
                                  {"framework", s.pattern->framework},
                                  {"explanation", s.pattern->explanation + why_cn},
                                  {"explanation_en", s.pattern->explanation_en + why_en}});
  }

  DiagnosisOutcome outcome;
  if (chosen.empty()) {
    warnings.push_back(warning(
        "info", "所给信息不足以辨证，请补充症状、舌象与脉象。",
        "The findings are not enough to differentiate a pattern; add symptoms, tongue and pulse.", {}));
    result["insurance_codes"] = {{"icd10_suggestions", json::array()}, {"cpt_suggestions", json::array()}};
    result["disclaimer"] = "Decision support only; the practitioner makes the diagnosis.";
    outcome.result = std::move(result);
    return outcome;
  }
  const Pattern& primary = *chosen.front().pattern;
  outcome.pattern = primary.name_cn;

  // Herbal treatment: the formula of each chosen pattern, once, at most two.
  std::set<std::string> pregnancy_removed, allergy_removed, caution_kept, toxic_kept;
  std::vector<std::pair<std::string, std::string>> allergen_hits;  // herb, allergy
  std::vector<std::string> all_final_herbs;
  std::set<std::string> formulas_done;
  for (const auto& s : chosen) {
    if (formulas_done.size() >= 2 || formulas_done.count(s.pattern->formula)) continue;
    formulas_done.insert(s.pattern->formula);
    const Formula* f = ref.formula_named(s.pattern->formula);
    if (!f) continue;
    json composition = json::array();
    std::vector<std::string> notes_cn, notes_en;
    for (const auto& c : f->entry["composition"]) {
      std::string name = c.value("herb", "");
      const Herb* h = ref.herb_named(name);
      if (!h) continue;
      bool allergic = false;
      for (const auto& a : r.allergies)
        if (allergy_matches(*h, a)) {
          allergic = true;
          allergen_hits.emplace_back(name, a);
        }
      if (allergic) {
        allergy_removed.insert(name);
        continue;
      }
      if (r.is_pregnant && h->pregnancy == "forbidden") {
        pregnancy_removed.insert(name);
        continue;
      }
      if (r.is_pregnant && h->pregnancy == "caution") caution_kept.insert(name);
      if (h->toxic) toxic_kept.insert(name);
      all_final_herbs.push_back(h->keys.name_cn);
      composition.push_back(
          {{"herb", name}, {"herb_en", h->entry.value("pinyin", "")}, {"dosage", c.value("dosage", "")}});
    }
    std::string mods = s.pattern->modifications, mods_en = s.pattern->modifications_en;
    std::vector<std::string> removed;
    for (const auto& c : f->entry["composition"]) {
      std::string n = c.value("herb", "");
      if (allergy_removed.count(n) || pregnancy_removed.count(n)) removed.push_back(n);
    }
    if (!removed.empty()) {
      mods += (mods.empty() ? "" : " ") + std::string("已去") + text::join(removed, "、") +
              "（过敏或孕期禁用）。";
      mods_en += (mods_en.empty() ? "" : " ") + std::string("Removed ") + text::join(removed, ", ") +
                 " (allergy or contraindicated in pregnancy).";
    }
    outcome.formula = outcome.formula ? outcome.formula : std::optional<std::string>(f->keys.name_cn);
    result["herbal_treatment"].push_back({{"formula_name_cn", f->keys.name_cn},
                                          {"formula_name_en", f->entry.value("pinyin", "")},
                                          {"rationale", s.pattern->rationale},
                                          {"rationale_en", s.pattern->rationale_en},
                                          {"modifications", mods},
                                          {"modifications_en", mods_en},
                                          {"composition", composition},
                                          {"source", f->entry.value("source_book", "")}});
  }

  // Acupuncture: the primary pattern's points, then new ones of the others, at most eight.
  std::vector<std::string> codes;
  for (const auto& s : chosen)
    for (const auto& c : s.pattern->points)
      if (codes.size() < 8 && !listed(codes, c)) codes.push_back(c);
  std::vector<std::string> points_removed;
  for (const auto& code : codes) {
    const Acupoint* a = ref.acupoint_by_code(code);
    if (!a) continue;
    if (r.is_pregnant && a->pregnancy == "forbidden") {
      points_removed.push_back(a->keys.name_cn + " (" + code + ")");
      continue;
    }
    const json& e = a->entry;
    auto acts = first_n(list_of(e, "actions"), 2);
    auto acts_en = first_n(list_of(e, "actions_en"), 2);
    std::string depth = e.value("needling_depth", "");
    result["acupuncture_treatment"].push_back(
        {{"point_name_cn", a->keys.name_cn},
         {"point_name_en", e.value("pinyin", "")},
         {"point_code", code},
         {"meridian", e.value("meridian", "")},
         {"meridian_en", e.value("meridian_en", "")},
         {"indication", text::join(acts, "；")},
         {"indication_en", text::join(acts_en, "; ")},
         {"technique", points_technique(primary, true) + "，" + e.value("needling_method", "") + " " + depth},
         {"technique_en", points_technique(primary, false) + "; " + e.value("needling_method_en", "") + ", " +
                              depth_en(depth)}});
  }

  // Billing codes: complaint and symptom words first, then the primary pattern's own code.
  json icd = json::array();
  std::set<std::string> icd_seen;
  auto add_icd = [&](const IcdRule& rule, const std::string& why) {
    if (icd.size() >= 4 || !icd_seen.insert(rule.code).second) return;
    icd.push_back({{"code", rule.code}, {"description", rule.description}, {"rationale", why}});
  };
  // Codes named by the complaint come first, in the order the complaint names them.
  std::string complaint = text::lower(r.chief_complaint);
  std::vector<std::tuple<std::size_t, const IcdRule*, std::string>> named;
  for (const auto& rule : ref.icd10) {
    std::size_t best = std::string::npos;
    std::string term;
    auto consider = [&](const std::string& t, bool cjk) {
      std::size_t pos = complaint.find(t);
      if (pos == std::string::npos || (!cjk && !text::contains_from_word_start(complaint, t))) return;
      if (pos < best) {
        best = pos;
        term = t;
      }
    };
    for (const auto& t : rule.terms_cn) consider(t, true);
    for (const auto& t : rule.terms_en) consider(t, false);
    if (best != std::string::npos) named.emplace_back(best, &rule, term);
  }
  std::stable_sort(named.begin(), named.end(),
                   [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  for (const auto& [pos, rule, term] : named) add_icd(*rule, "Chief complaint mentions \"" + term + "\"");
  for (const auto& sym : r.symptoms) {
    std::string low = text::lower(sym);
    for (const auto& rule : ref.icd10) {
      bool hit = false;
      for (const auto& t : rule.terms_cn) hit = hit || text::contains(low, t);
      for (const auto& t : rule.terms_en) hit = hit || text::contains_from_word_start(low, t);
      if (hit) add_icd(rule, "Recorded symptom \"" + text::trim(sym) + "\"");
    }
  }
  if (icd.empty())
    for (const auto& code : primary.icd10)
      if (const IcdRule* rule = ref.icd_by_code(code))
        add_icd(*rule, "Fits the primary pattern " + primary.name_cn + " (" + primary.name_en + ")");
  bool pain = false;
  for (const auto& e : icd) pain = pain || is_pain_code(e["code"].get<std::string>());
  json cpt = json::array();
  cpt.push_back({{"code", "97810"},
                 {"description",
                  "Acupuncture, 1 or more needles; without electrical stimulation, initial 15 minutes of "
                  "personal one-on-one contact"},
                 {"units", 1}});
  cpt.push_back({{"code", "97811"},
                 {"description",
                  "Acupuncture without electrical stimulation, each additional 15 minutes of personal "
                  "one-on-one contact, with re-insertion of needle(s)"},
                 {"units", 1}});
  result["insurance_codes"] = {{"icd10_suggestions", icd}, {"cpt_suggestions", cpt}};
  if (pain)
    result["insurance_codes"]["note"] =
        "For pain conditions, 97813/97814 replace 97810/97811 when electrical stimulation is used.";

  // Safety.
  for (const auto& [herb, allergy] : allergen_hits)
    warnings.push_back(warning("high", "过敏：患者对“" + allergy + "”过敏，已从处方中去除" + herb + "。",
                               "Allergy: the patient reports an allergy to \"" + allergy + "\"; " + herb +
                                   " was removed from the prescription.",
                               {herb}));
  if (!pregnancy_removed.empty()) {
    std::vector<std::string> v(pregnancy_removed.begin(), pregnancy_removed.end());
    warnings.push_back(warning(
        "high", "孕期禁用：" + text::join(v, "、") + "，已从处方中去除。",
        "Contraindicated in pregnancy: " + text::join(v, ", ") + " removed from the prescription.", v));
  }
  if (!caution_kept.empty()) {
    std::vector<std::string> v(caution_kept.begin(), caution_kept.end());
    warnings.push_back(warning("high", "孕期慎用：" + text::join(v, "、") + "。请权衡利弊，减量或替换。",
                               "Use with caution in pregnancy: " + text::join(v, ", ") +
                                   ". Weigh the benefit, reduce the dose or substitute.",
                               v));
  }
  if (!points_removed.empty())
    warnings.push_back(warning(
        "high", "孕期禁针：" + text::join(points_removed, "、") + "，已从选穴中去除。",
        "Points contraindicated in pregnancy removed: " + text::join(points_removed, ", ") + ".", {}));
  if (r.is_pregnant) {
    for (const auto& f : result["herbal_treatment"]) {
      const Formula* formula = ref.formula_named(f["formula_name_cn"]);
      std::string ci = formula ? formula->entry.value("contraindications", "") : "";
      if (text::contains(ci, "孕妇忌用") || text::contains(ci, "孕妇禁用"))
        warnings.push_back(warning("high",
                                   f["formula_name_cn"].get<std::string>() + "孕妇忌用，请改用安全方案。",
                                   f["formula_name_en"].get<std::string>() +
                                       " is contraindicated in pregnancy; choose another approach.",
                                   {}));
    }
  }
  // The classical incompatible pairs, within the prescription and against herbs the history mentions.
  std::vector<std::string> history_herbs;
  for (const auto& h : ref.herbs)
    if (text::contains(r.patient_history, h.keys.name_cn)) history_herbs.push_back(h.keys.name_cn);
  for (const auto& pair : ref.incompatible)
    if (text::contains(r.patient_history, pair.a) && !listed(history_herbs, pair.a))
      history_herbs.push_back(pair.a);
  for (const auto& pair : ref.incompatible)
    if (text::contains(r.patient_history, pair.b) && !listed(history_herbs, pair.b))
      history_herbs.push_back(pair.b);
  std::set<std::pair<std::string, std::string>> reported;
  auto present = [&](const std::string& name, bool& from_history) {
    from_history = false;
    if (listed(all_final_herbs, name)) return true;
    const Herb* h = ref.herb_named(name);
    if (h && listed(all_final_herbs, h->keys.name_cn)) return true;
    if (listed(history_herbs, name)) {
      from_history = true;
      return true;
    }
    return false;
  };
  for (const auto& pair : ref.incompatible) {
    bool ha = false, hb = false;
    if (!present(pair.a, ha) || !present(pair.b, hb)) continue;
    if (ha && hb) continue;  // both only in the history: not ours to judge
    if (!reported.insert({pair.a, pair.b}).second) continue;
    std::string rel = pair.kind == "十八反" ? "反" : "畏";
    warnings.push_back(
        warning("high",
                pair.kind + "：" + pair.a + rel + pair.b + "，不宜同用" +
                    (ha || hb ? "（患者正在服用其一）" : "") + "。",
                "Classical incompatibility (" +
                    std::string(pair.kind == "十八反" ? "eighteen antagonisms" : "nineteen fears") +
                    "): " + pair.a + " and " + pair.b + " must not be combined" +
                    (ha || hb ? " (the history says the patient takes one of them)" : "") + ".",
                {pair.a, pair.b}));
  }
  if (!toxic_kept.empty()) {
    std::vector<std::string> v(toxic_kept.begin(), toxic_kept.end());
    warnings.push_back(warning("moderate",
                               "含有毒药物：" + text::join(v, "、") + "，须用炮制品并控制剂量与煎煮时间。",
                               "Contains toxic herbs: " + text::join(v, ", ") +
                                   "; use processed material and keep to the dose and decoction time.",
                               v));
  }

  result["dietary_advice"] = primary.dietary_advice;
  result["dietary_advice_en"] = primary.dietary_advice_en;
  std::set<std::string> cited;
  for (const auto& s : chosen)
    for (const auto& id : s.pattern->citations) {
      if (result["citations"].size() >= 4 || !cited.insert(id).second) continue;
      if (const Classic* c = ref.classic_by_id(id))
        result["citations"].push_back({{"book_title", c->entry["source_name"]},
                                       {"section_title", c->entry["chapter"]},
                                       {"quote", c->entry["text_excerpt"]}});
    }
  result["disclaimer"] = "Decision support only; the practitioner makes the diagnosis.";
  outcome.result = std::move(result);
  return outcome;
}

}  // namespace lgv::service
