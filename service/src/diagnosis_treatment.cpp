// The treatments of a diagnosis: the chosen patterns' formulas with the herbs the patient must not
// take removed, and their points with those not needled in pregnancy removed.
#include <algorithm>

#include "diagnosis_steps.h"
#include "text.h"

namespace lgv::service::diagnosis {

using nlohmann::json;

namespace {

// An allergy entry names a herb when it holds one of the herb's names, or is held by one.
bool allergy_matches(const Herb& h, const std::string& allergy) {
  // An allergy entry that is blank after trimming matches no herb.
  std::string a = text::trim(allergy);
  if (a.empty()) return false;
  std::string low = text::lower(a);
  // Chinese names match when the entry contains the herb's name or one of its aliases, so "对人参过敏"
  // names 人参.
  if (text::contains(a, h.keys.name_cn) || h.keys.name_cn == a) return true;
  for (const auto& c : h.keys.cn_aliases)
    if (text::contains(a, c)) return true;
  // These English names are compared in both directions against the lower-cased entry. That way
  // "ginseng root" and a herb named "ginseng" match whichever side is longer.
  std::vector<std::string> latin_names = {h.keys.name_en, h.keys.latin,
                                          text::lower(h.entry.value("pinyin", ""))};
  for (const auto& e : h.keys.en_aliases) latin_names.push_back(e);
  for (const auto& n : latin_names) {
    // Names shorter than four characters are skipped, so a short name or abbreviation cannot match
    // inside an unrelated entry.
    if (n.size() < 4) continue;
    if (text::contains_word(n, low) || text::contains_word(low, n)) return true;
  }
  return false;
}

bool listed(const std::vector<std::string>& v, const std::string& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

void add_once(std::vector<std::string>& v, const std::string& x) {
  if (!listed(v, x)) v.push_back(x);
}

std::vector<std::string> english_names(const ReferenceData& ref, const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back(ref.herb_pinyin(n));
  return out;
}

struct Prescribed {
  json composition = json::array();
  HerbChecks checks;
};

// The formula's herbs as the patient may take them: allergens and herbs forbidden in pregnancy
// leave, herbs to use with caution in pregnancy and toxic herbs stay and are noted.
Prescribed prescribe(const ReferenceData& ref, const DiagnosisRequest& r, const Formula& f) {
  Prescribed p;
  // A composition herb that herb_named cannot resolve is dropped: it is neither prescribed nor
  // recorded in any check.
  for (const auto& c : f.entry["composition"]) {
    std::string name = c.value("herb", "");
    const Herb* h = ref.herb_named(name);
    if (!h) continue;
    // Every allergy entry that matches is recorded, so one herb can appear in allergens several
    // times.
    bool allergic = false;
    for (const auto& a : r.allergies)
      if (allergy_matches(*h, a)) {
        allergic = true;
        p.checks.allergens.emplace_back(name, a);
      }
    // An allergen leaves before the pregnancy check, so a herb both allergenic and forbidden in
    // pregnancy is reported only as an allergen.
    if (allergic) continue;
    if (r.is_pregnant && h->pregnancy == "forbidden") {
      add_once(p.checks.pregnancy_removed, name);
      continue;
    }
    // Caution and toxic herbs stay in the prescription, and each is noted once.
    if (r.is_pregnant && h->pregnancy == "caution") add_once(p.checks.caution_kept, name);
    if (h->toxic) add_once(p.checks.toxic_kept, name);
    // kept holds the table's Chinese name while the composition shows the formula's own name.
    // incompatibility_warnings resolves pair names through herb_named to compare against these.
    p.checks.kept.push_back(h->keys.name_cn);
    p.composition.push_back(
        {{"herb", name}, {"herb_en", ref.herb_pinyin(name)}, {"dosage", c.value("dosage", "")}});
  }
  return p;
}

// The pattern's modification note, with what was taken out of the formula added.
std::pair<std::string, std::string> modifications(const ReferenceData& ref, const Pattern& pattern,
                                                  const Formula& f, const HerbChecks& checks) {
  // The formula's composition is walked again so removed herbs are listed in formula order.
  // Caution and toxic herbs stay out of the note because they were not removed.
  std::string mods = pattern.modifications, mods_en = pattern.modifications_en;
  std::vector<std::string> removed;
  for (const auto& c : f.entry["composition"]) {
    std::string n = c.value("herb", "");
    bool allergen = std::any_of(checks.allergens.begin(), checks.allergens.end(),
                                [&](const auto& a) { return a.first == n; });
    if (allergen || listed(checks.pregnancy_removed, n)) removed.push_back(n);
  }
  if (!removed.empty()) {
    // The removal note is appended after any existing note, separated by one space.
    mods +=
        (mods.empty() ? "" : " ") + std::string("已去") + text::join(removed, "、") + "（过敏或孕期禁用）。";
    mods_en += (mods_en.empty() ? "" : " ") + std::string("Removed ") +
               text::join(english_names(ref, removed), ", ") + " (allergy or contraindicated in pregnancy).";
  }
  return {mods, mods_en};
}

// Any technique other than "tonify" or "reduce" gives the even technique.
std::string points_technique(const Pattern& p, bool cn) {
  if (p.technique == "tonify") return cn ? "补法" : "Tonifying technique";
  if (p.technique == "reduce") return cn ? "泻法" : "Reducing technique";
  return cn ? "平补平泻" : "Even technique";
}

// Only the first n array values are taken; a missing or non-array key gives an empty list.
std::vector<std::string> first_of(const json& e, const char* key, std::size_t n) {
  std::vector<std::string> out;
  if (e.contains(key) && e[key].is_array())
    for (const auto& v : e[key])
      if (out.size() < n) out.push_back(v.get<std::string>());
  return out;
}

}  // namespace

// At most two distinct formulas are offered, in pattern order. For example, patterns whose
// formulas are X, X and Y give X from the first pattern and Y from the third.
HerbalPlan herbal_treatment(const ReferenceData& ref, const DiagnosisRequest& r,
                            const std::vector<Scored>& chosen) {
  HerbalPlan plan;
  std::vector<std::string> done;
  for (const auto& s : chosen) {
    if (done.size() >= 2 || listed(done, s.pattern->formula)) continue;
    // A formula name takes one of the two slots even when formula_named cannot find it, so an
    // unknown formula can leave only one entry.
    done.push_back(s.pattern->formula);
    const Formula* f = ref.formula_named(s.pattern->formula);
    if (!f) continue;
    Prescribed p = prescribe(ref, r, *f);
    auto [mods, mods_en] = modifications(ref, *s.pattern, *f, p.checks);
    plan.entries.push_back({{"formula_name_cn", f->keys.name_cn},
                            {"formula_name_en", f->entry.value("pinyin", "")},
                            {"rationale", s.pattern->rationale},
                            {"rationale_en", s.pattern->rationale_en},
                            {"modifications", mods},
                            {"modifications_en", mods_en},
                            {"composition", std::move(p.composition)},
                            {"source", f->entry.value("source_book", "")},
                            {"source_en", f->entry.value("source_book_en", "")}});
    // Only the first formula actually prescribed supplies the checks and the logged name that the
    // safety warnings rely on.
    if (!plan.proposed) {
      plan.proposed = std::move(p.checks);
      plan.formula = f->keys.name_cn;
    }
  }
  return plan;
}

PointPlan acupuncture_treatment(const ReferenceData& ref, const DiagnosisRequest& r,
                                const std::vector<Scored>& chosen) {
  // The primary pattern's points, then new ones of the others, at most eight.
  std::vector<std::string> codes;
  // The primary pattern's points come first, and later patterns add only new codes. The cap of
  // eight counts codes before lookup and pregnancy removal, so fewer than eight points may be
  // returned.
  for (const auto& s : chosen)
    for (const auto& c : s.pattern->points)
      if (codes.size() < 8) add_once(codes, c);
  // The needling technique comes from the primary pattern and applies to every point, including
  // those added by other patterns.
  const Pattern& primary = *chosen.front().pattern;
  PointPlan plan;
  for (const auto& code : codes) {
    const Acupoint* a = ref.acupoint_by_code(code);
    // Codes unknown to the acupoint table are skipped without a warning.
    if (!a) continue;
    const json& e = a->entry;
    // Removed points are recorded as "name (code)" in both languages for pregnancy_warnings.
    if (r.is_pregnant && a->pregnancy == "forbidden") {
      plan.removed_cn.push_back(a->keys.name_cn + " (" + code + ")");
      plan.removed_en.push_back(e.value("pinyin", "") + " (" + code + ")");
      continue;
    }
    plan.entries.push_back(
        {{"point_name_cn", a->keys.name_cn},
         {"point_name_en", e.value("pinyin", "")},
         {"point_code", code},
         {"meridian", e.value("meridian", "")},
         {"meridian_en", e.value("meridian_en", "")},
         {"indication", text::join(first_of(e, "actions", 2), "；")},
         {"indication_en", text::join(first_of(e, "actions_en", 2), "; ")},
         {"technique", points_technique(primary, true) + "，" + e.value("needling_method", "") + " " +
                           e.value("needling_depth", "")},
         {"technique_en", points_technique(primary, false) + "; " + e.value("needling_method_en", "") + ", " +
                              e.value("needling_depth_en", "")}});
  }
  return plan;
}

}  // namespace lgv::service::diagnosis
