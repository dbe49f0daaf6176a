// Scoring the request's findings against the pattern table, and explaining the patterns chosen.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>

#include "diagnosis_steps.h"
#include "text.h"

namespace lgv::service::diagnosis {

using nlohmann::json;

namespace {

// Everything the engine matches symptom words against, lower-cased.
struct Corpus {
  // The complaint, each symptom and the duration are joined by newlines and lower-cased.
  std::string main;     // complaint, symptoms and duration
  // History hits are scored at half weight in score_pattern.
  std::string history;  // past history, weighed at half
  // A term containing CJK text is matched as a substring. Any other term is lower-cased on every
  // call and must match from a word start.
  bool has(const std::string& term, bool in_history) const {
    const std::string& t = in_history ? history : main;
    if (text::has_cjk(term)) return text::contains(t, term);
    return text::contains_from_word_start(t, text::lower(term));
  }
};

// The newline between entries keeps a term from matching across the end of one symptom and the
// start of the next. The duration is appended even when it is empty.
Corpus corpus_of(const DiagnosisRequest& r) {
  Corpus c;
  c.main = r.chief_complaint;
  for (const auto& s : r.symptoms) c.main += "\n" + s;
  c.main += "\n" + r.duration;
  c.main = text::lower(c.main);
  c.history = text::lower(r.patient_history);
  return c;
}

// Matching is by exact string equality, so "数" and " 数" differ; split trims its pieces so they
// compare cleanly.
bool listed(const std::vector<std::string>& v, const std::string& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// Each piece is trimmed and empty pieces are dropped. For example, "浮, ,数" with ',' gives {"浮",
// "数"}.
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
  // split takes a single byte separator, so the multi-byte commas are turned into ',' before
  // splitting.
  text::replace_all(normalized, "，", ",");
  text::replace_all(normalized, "、", ",");
  std::vector<std::string> q = split(normalized, ',');
  // Any text before the first digit is skipped. For example, "HR 96/min" is read as 96, which is
  // over 90, so "数" is added.
  const char* p = r.pulse_rate.c_str();
  while (*p && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
  if (*p) {
    long bpm = std::strtol(p, nullptr, 10);
    // A quality is added only if it is not already listed. Rates of exactly 60 to 90 add nothing.
    if (bpm > 90 && !listed(q, "数")) q.push_back("数");
    // Requiring bpm > 0 keeps a written "0" from being read as a slow pulse.
    if (bpm > 0 && bpm < 60 && !listed(q, "迟")) q.push_back("迟");
  }
  return q;
}

// A function-local static builds the table once and shares it with every call. It supplies the
// English words the evidence and explanations use, including the English zone keys.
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

// A word missing from the table is returned unchanged, so an unknown sign appears in Chinese in
// the English text.
std::string en_word(const std::string& cn) {
  auto it = tongue_words().find(cn);
  return it == tongue_words().end() ? cn : it->second;
}

// Unknown zones pass through unchanged.
std::string zone_cn(const std::string& zone) {
  static const std::map<std::string, std::string> m = {
      {"tip", "舌尖"}, {"center", "舌中"}, {"root", "舌根"}, {"sides", "舌边"}};
  auto it = m.find(zone);
  return it == m.end() ? zone : it->second;
}

// The first term of a rule that the request holds, in its main part or else in its history, as the
// finding it cites: a Chinese term with its own English (never a neighbouring term of the rule), an
// English term as it stands.
std::optional<Finding> rule_hit(const SymptomRule& rule, const Corpus& corpus, bool in_history) {
  // cn_en is indexed in step with cn, so every Chinese term needs its English counterpart at the
  // same index.
  for (std::size_t i = 0; i < rule.cn.size(); ++i)
    if (corpus.has(rule.cn[i], in_history)) return Finding{rule.cn[i], rule.cn_en[i]};
  for (const auto& t : rule.en)
    if (corpus.has(t, in_history)) return Finding{t, t};
  return std::nullopt;
}

// The tongue can add at most 4.5; the coating and colour count three times as much as the
// moisture.
constexpr std::pair<const char*, double> kTongueWeights[] = {
    {"coating", 1.5}, {"color", 1.5}, {"moisture", 0.5}, {"shape", 1.0}};

// For each symptom rule, the main text is tried first and the history only when the main text
// misses. A history hit earns half weight, so a rule of weight 2 found only in the history adds 1.
Scored score_pattern(const Pattern& p, const Corpus& corpus, const DiagnosisRequest& r,
                     const std::vector<std::string>& pulse) {
  Scored s{&p, 0, 0, {}};
  for (const auto& rule : p.symptoms) {
    auto hit = rule_hit(rule, corpus, false);
    bool in_history = !hit;
    if (in_history) hit = rule_hit(rule, corpus, true);
    if (!hit) continue;
    s.symptom_score += in_history ? rule.weight / 2 : rule.weight;
    s.evidence.push_back(std::move(*hit));
  }
  // symptom_score is kept apart from score because choose_patterns admits a pattern on either one.
  s.score = s.symptom_score;
  for (const auto& [key, weight] : kTongueWeights) {
    auto mine = r.tongue.find(key);
    auto theirs = p.tongue.find(key);
    // A tongue key missing on either side, or given empty in the request, neither scores nor
    // counts as a mismatch.
    if (mine == r.tongue.end() || theirs == p.tongue.end() || mine->second.empty()) continue;
    // Normal moisture never scores, even for a pattern that lists it.
    if (std::string_view(key) == "moisture" && mine->second == "适中") continue;
    if (!listed(theirs->second, mine->second)) continue;
    s.score += weight;
    std::string_view k = key;
    std::string what = k == "coating" ? " coating" : k == "moisture" ? " (moisture)" : " tongue";
    // The coating is cited with "苔" and other keys with "舌". For example, colour "红" gives the
    // finding "舌红" / "red tongue".
    s.evidence.push_back({(k == "coating" ? "苔" : "舌") + mine->second, en_word(mine->second) + what});
  }
  // Zones are split on ASCII commas only, and each listed zone adds 0.5.
  auto zones = r.tongue.find("abnormal_zones");
  auto pz = p.tongue.find("zones");
  if (zones != r.tongue.end() && pz != p.tongue.end())
    for (const auto& z : split(zones->second, ','))
      if (listed(pz->second, z)) {
        s.score += 0.5;
        s.evidence.push_back({zone_cn(z) + "异常", "tongue " + en_word(z) + " marked"});
      }
  // Each request quality in the pattern's pulse list adds 1.5, including the ones pulse_qualities
  // derived from the rate.
  for (const auto& q : pulse)
    if (listed(p.pulse, q)) {
      s.score += 1.5;
      s.evidence.push_back({"脉" + q, en_word(q) + " pulse"});
    }
  return s;
}

// The most a pattern can score: all its symptom rules, a full tongue and two pulse qualities.
double max_score(const Pattern& p) {
  // Only tongue keys the pattern defines count toward its maximum; zones are left out. A score can
  // therefore exceed this maximum, which confidence clamps.
  double m = 0;
  for (const auto& r : p.symptoms) m += r.weight;
  for (const auto& [key, w] : kTongueWeights)
    if (p.tongue.count(key)) m += w;
  return m + 3.0;
}

// Confidence grows with the evidence found and with how much of the pattern's picture it covers.
double confidence(const Scored& s) {
  double coverage = std::min(1.0, s.score / max_score(*s.pattern));
  // For example, a score of 4 against a maximum of 10 gives coverage 0.4, and 0.2 + 0.45·0.4 +
  // 0.35·0.4 = 0.52. The uncapped value can reach 1.0, which the next line holds to 0.95.
  double c = 0.2 + 0.45 * std::min(1.0, s.score / 10.0) + 0.35 * coverage;
  return std::round(std::min(c, 0.95) * 100) / 100;
}

// The function gives "a, b and c"; a single item comes back alone and an empty list as "".
std::string english_list(const std::vector<std::string>& items) {
  if (items.size() <= 1) return items.empty() ? "" : items.front();
  std::vector<std::string> head(items.begin(), items.end() - 1);
  return text::join(head, ", ") + " and " + items.back();
}

// Only an ASCII lowercase first letter is raised; text starting with Chinese or a capital is left
// unchanged.
std::string capitalised(std::string s) {
  if (!s.empty() && s.front() >= 'a' && s.front() <= 'z')
    s.front() = static_cast<char>(s.front() - 'a' + 'A');
  return s;
}

// "乏力、舌淡白、脉虚，为脾气虚弱。" / "Fatigue, pale tongue and vacuous pulse point to ...": the
// request's own findings (at most six), then the pattern's reading of them.
std::pair<std::string, std::string> explanation(const Scored& s) {
  // The six findings cited come in evidence order: symptoms, then tongue, zones and pulse, so with
  // many symptom hits the tongue and pulse may not appear.
  std::vector<std::string> cn, en;
  for (const auto& f : s.evidence) {
    if (cn.size() == 6) break;
    cn.push_back(f.cn);
    en.push_back(f.en);
  }
  // The English verb agrees with the number of findings cited.
  return {text::join(cn, "、") + "，为" + s.pattern->reading + "。",
          capitalised(english_list(en)) + (en.size() == 1 ? " points to " : " point to ") +
              s.pattern->reading_en + "."};
}

}  // namespace

// The corpus and pulse qualities are built once and shared by every pattern's scoring.
std::vector<Scored> choose_patterns(const ReferenceData& ref, const DiagnosisRequest& r) {
  Corpus corpus = corpus_of(r);
  auto pulse = pulse_qualities(r);
  std::vector<Scored> scored;
  for (const auto& p : ref.patterns) {
    Scored s = score_pattern(p, corpus, r, pulse);
    // A pattern is admitted on symptoms worth at least 1.5, or on a total of at least 5, so tongue
    // and pulse alone must supply 5.
    if (s.symptom_score >= 1.5 || s.score >= 5) scored.push_back(std::move(s));
  }
  // The sort is stable, so patterns with equal scores keep their table order.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& a, const Scored& b) { return a.score > b.score; });
  std::vector<Scored> chosen;
  for (auto& s : scored) {
    // The best pattern is always kept. Up to two more follow if they score at least 3 and at least
    // half the best. With a best of 8, a 4 is kept and a 3.5 is not.
    if (chosen.empty())
      chosen.push_back(std::move(s));
    else if (chosen.size() < 3 && s.score >= 3 && s.score >= chosen.front().score * 0.5)
      chosen.push_back(std::move(s));
  }
  // The list is empty when no pattern was admitted. acupuncture_treatment dereferences its front,
  // so it needs a non-empty list.
  return chosen;
}

json pattern_entries(const std::vector<Scored>& chosen) {
  json out = json::array();
  // previous starts at 1.0 so that only the 0.95 cap binds the first pattern.
  double previous = 1.0;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const auto& s = chosen[i];
    // Each later pattern is capped 0.01 below the one before, so the shown confidences strictly
    // fall even when raw confidences do not. For example, 0.70 followed by a raw 0.72 becomes
    // 0.69.
    double c = std::min(confidence(s), i == 0 ? 0.95 : std::round((previous - 0.01) * 100) / 100);
    previous = c;
    auto [cn, en] = explanation(s);
    out.push_back({{"pattern_name_cn", s.pattern->name_cn},
                   {"pattern_name_en", s.pattern->name_en},
                   {"confidence", c},
                   {"framework", s.pattern->framework},
                   {"explanation", cn},
                   {"explanation_en", en}});
  }
  return out;
}

}  // namespace lgv::service::diagnosis
