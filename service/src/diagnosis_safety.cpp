// The safety warnings of a diagnosis. They speak of the proposed formula (the first one) and of
// nothing else: a herb that stands only in another formula or in a modification note is not named.
#include <algorithm>
#include <set>

#include "diagnosis_steps.h"
#include "text.h"

namespace lgv::service::diagnosis {

using nlohmann::json;

namespace {

// Matching is by exact name equality.
bool listed(const std::vector<std::string>& v, const std::string& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// The names are sorted so each warning lists its herbs in a fixed order, whatever the formula's
// order was.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The English names are given in the same order as the Chinese ones, so both herb lists of a
// warning line up.
std::vector<std::string> english(const ReferenceData& ref, const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back(ref.herb_pinyin(n));
  return out;
}

// Each recorded herb–allergy pair gives its own warning, so a herb matched by two allergy entries
// is reported twice.
void allergy_warnings(const ReferenceData& ref, const HerbChecks& c, json& out) {
  for (const auto& [herb, allergy] : c.allergens)
    out.push_back(warning("high", "过敏：患者对“" + allergy + "”过敏，已从处方中去除" + herb + "。",
                          "Allergy: the patient reports an allergy to \"" + allergy + "\"; " +
                              ref.herb_pinyin(herb) + " was removed from the prescription.",
                          {herb}, {ref.herb_pinyin(herb)}));
}

// c is null when no formula was prescribed. The point removals do not depend on c, so they are
// reported even without a formula.
void pregnancy_warnings(const ReferenceData& ref, const DiagnosisRequest& r, const HerbChecks* c,
                        const json& formulas, const PointPlan& points, json& out) {
  if (c && !c->pregnancy_removed.empty()) {
    auto v = sorted(c->pregnancy_removed);
    auto en = english(ref, v);
    out.push_back(warning(
        "high", "孕期禁用：" + text::join(v, "、") + "，已从处方中去除。",
        "Contraindicated in pregnancy: " + text::join(en, ", ") + " removed from the prescription.", v, en));
  }
  if (c && !c->caution_kept.empty()) {
    auto v = sorted(c->caution_kept);
    auto en = english(ref, v);
    out.push_back(warning("high", "孕期慎用：" + text::join(v, "、") + "。请权衡利弊，减量或替换。",
                          "Use with caution in pregnancy: " + text::join(en, ", ") +
                              ". Weigh the benefit, reduce the dose or substitute.",
                          v, en));
  }
  if (!points.removed_cn.empty())
    out.push_back(warning(
        "high", "孕期禁针：" + text::join(points.removed_cn, "、") + "，已从选穴中去除。",
        "Points contraindicated in pregnancy removed: " + text::join(points.removed_en, ", ") + ".", {}, {}));
  // The formula-level check runs only for a pregnant patient. It goes over every entry of
  // herbal_treatment, not only the proposed one.
  if (!r.is_pregnant) return;
  for (const auto& f : formulas) {
    // The formula is looked up by its reply name. A name the table cannot resolve has no
    // contraindication text and gives no warning.
    const Formula* formula = ref.formula_named(f["formula_name_cn"]);
    std::string ci = formula ? formula->entry.value("contraindications", "") : "";
    if (text::contains(ci, "孕妇忌用") || text::contains(ci, "孕妇禁用"))
      out.push_back(warning("high", f["formula_name_cn"].get<std::string>() + "孕妇忌用，请改用安全方案。",
                            f["formula_name_en"].get<std::string>() +
                                " is contraindicated in pregnancy; choose another approach.",
                            {}, {}));
  }
}

// The classical incompatible pairs, within the prescription and against herbs the history mentions.
void incompatibility_warnings(const ReferenceData& ref, const DiagnosisRequest& r, const HerbChecks* c,
                              json& out) {
  // A herb counts as mentioned when its Chinese name is a substring of the history. The pair names
  // are added as well, so a pair name that differs from a table name can still be found there.
  std::vector<std::string> history_herbs;
  for (const auto& h : ref.herbs)
    if (text::contains(r.patient_history, h.keys.name_cn)) history_herbs.push_back(h.keys.name_cn);
  for (const auto& pair : ref.incompatible)
    if (text::contains(r.patient_history, pair.a) && !listed(history_herbs, pair.a))
      history_herbs.push_back(pair.a);
  for (const auto& pair : ref.incompatible)
    if (text::contains(r.patient_history, pair.b) && !listed(history_herbs, pair.b))
      history_herbs.push_back(pair.b);
  const std::vector<std::string> none;
  const std::vector<std::string>& prescribed = c ? c->kept : none;
  // A name counts as present when it is prescribed, either directly or through herb_named
  // resolving it to a kept Chinese name. Otherwise it counts as present when the history mentions
  // it, and from_history is set only in that last case.
  auto present = [&](const std::string& name, bool& from_history) {
    from_history = false;
    if (listed(prescribed, name)) return true;
    const Herb* h = ref.herb_named(name);
    if (h && listed(prescribed, h->keys.name_cn)) return true;
    from_history = listed(history_herbs, name);
    return from_history;
  };
  std::set<std::pair<std::string, std::string>> reported;
  for (const auto& pair : ref.incompatible) {
    bool ha = false, hb = false;
    if (!present(pair.a, ha) || !present(pair.b, hb)) continue;
    if (ha && hb) continue;  // both only in the history: not ours to judge
    // Each ordered pair is warned about once, even if the table lists it twice.
    if (!reported.insert({pair.a, pair.b}).second) continue;
    // Pairs of the kind "十八反" are joined with "反" and every other kind with "畏".
    std::string rel = pair.kind == "十八反" ? "反" : "畏";
    out.push_back(warning("high",
                          pair.kind + "：" + pair.a + rel + pair.b + "，不宜同用" +
                              (ha || hb ? "（患者正在服用其一）" : "") + "。",
                          "Classical incompatibility (" +
                              std::string(pair.kind == "十八反" ? "eighteen antagonisms" : "nineteen fears") +
                              "): " + pair.a_en + " and " + pair.b_en + " must not be combined" +
                              (ha || hb ? " (the history says the patient takes one of them)" : "") + ".",
                          {pair.a, pair.b}, {pair.a_en, pair.b_en}));
  }
}

// Toxic herbs are the only warning here with moderate severity, since they stay in the
// prescription with a caution note.
void toxicity_warning(const ReferenceData& ref, const HerbChecks* c, json& out) {
  if (!c || c->toxic_kept.empty()) return;
  auto v = sorted(c->toxic_kept);
  auto en = english(ref, v);
  out.push_back(warning("moderate",
                        "含有毒药物：" + text::join(v, "、") + "，须用炮制品并控制剂量与煎煮时间。",
                        "Contains toxic herbs: " + text::join(en, ", ") +
                            "; use processed material and keep to the dose and decoction time.",
                        v, en));
}

}  // namespace

// Each warning pairs the Chinese and English messages, with the herbs in both languages.
json warning(const std::string& severity, const std::string& cn, const std::string& en,
             const std::vector<std::string>& herbs, const std::vector<std::string>& herbs_en) {
  return json{{"severity", severity},
              {"message", cn},
              {"message_en", en},
              {"herbs_involved", herbs},
              {"herbs_involved_en", herbs_en}};
}

// Warnings come in a fixed order: allergy, pregnancy, incompatibility, toxicity. All herb checks
// use only the proposed formula, and proposed is null when no formula was prescribed.
json safety_warnings(const ReferenceData& ref, const DiagnosisRequest& r, const HerbalPlan& herbs,
                     const PointPlan& points) {
  json out = json::array();
  const HerbChecks* proposed = herbs.proposed ? &*herbs.proposed : nullptr;
  if (proposed) allergy_warnings(ref, *proposed, out);
  pregnancy_warnings(ref, r, proposed, herbs.entries, points, out);
  incompatibility_warnings(ref, r, proposed, out);
  toxicity_warning(ref, proposed, out);
  return out;
}

}  // namespace lgv::service::diagnosis
