#include "compare.h"

#include <set>

#include "library.h"
#include "text.h"

namespace lgv::service {

using nlohmann::json;

namespace {

std::vector<std::string> strings(const json& entry, const char* key) {
  std::vector<std::string> out;
  if (entry.contains(key) && entry[key].is_array())
    for (const auto& v : entry[key])
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

// Herbs of a formula by their library name, so that 炙甘草 and 甘草 count as one herb.
std::vector<const Herb*> herbs_of(const ReferenceData& ref, const Formula& f) {
  std::vector<const Herb*> out;
  for (const auto& c : f.entry["composition"])
    if (const Herb* h = ref.herb_named(c.value("herb", ""))) out.push_back(h);
  return out;
}

std::string label(const json& e) {
  return e.value("pinyin", "") + " (" + e.value("name_cn", "") + ")";
}

std::string herb_label(const Herb* h) {
  return h->keys.name_cn + " (" + h->entry.value("pinyin", "") + ")";
}

std::string text_of(const json& e, const char* key) {
  return e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : "";
}

// The sentences of a comparison are English: they use the records' English twins, and herbs and
// formulas by their names in both scripts.
std::string en(const json& e, const std::string& key) {
  return text_of(e, (key + "_en").c_str());
}

std::string when_to_use(const json& e) {
  return text_of(e, "when_to_use").empty() ? en(e, "indications") : text_of(e, "when_to_use");
}

}  // namespace

Result<json> compare_formulas(const ReferenceData& ref, const json& body) {
  auto name = [&](const char* key) -> Result<std::string> {
    auto it = body.find(key);
    if (it == body.end() || !it->is_string() || text::trim(it->get<std::string>()).empty())
      return fail(400, std::string(key) + " must name a formula");
    return text::trim(it->get<std::string>());
  };
  auto na = name("formula_a");
  if (!na) return std::unexpected(na.error());
  auto nb = name("formula_b");
  if (!nb) return std::unexpected(nb.error());
  const Formula* a = library::best_formula(ref, *na);
  if (!a) return fail(404, "Formula not found: " + *na);
  const Formula* b = library::best_formula(ref, *nb);
  if (!b) return fail(404, "Formula not found: " + *nb);
  const json& ea = a->entry;
  const json& eb = b->entry;

  auto ha = herbs_of(ref, *a);
  auto hb = herbs_of(ref, *b);
  std::set<const Herb*> sb(hb.begin(), hb.end()), sa(ha.begin(), ha.end());
  json overlap = json::array();
  std::vector<std::string> only_a, only_b;
  for (const Herb* h : ha) {
    if (sb.count(h))
      overlap.push_back(herb_label(h));
    else
      only_a.push_back(herb_label(h));
  }
  for (const Herb* h : hb)
    if (!sa.count(h)) only_b.push_back(herb_label(h));

  json similarities = json::array();
  json differences = json::array();
  if (a == b) {
    similarities.push_back("Both names refer to the same formula, " + label(ea) + ".");
  } else {
    std::string cat_a = en(ea, "category"), cat_b = en(eb, "category");
    if (!cat_a.empty() && cat_a == cat_b)
      similarities.push_back("Both belong to the same category: " + cat_a + ".");
    else
      differences.push_back("Category: " + label(ea) + " is " + cat_a + "; " + label(eb) + " is " + cat_b +
                            ".");
    if (!overlap.empty())
      similarities.push_back("They share " + std::to_string(overlap.size()) + " herb" +
                             (overlap.size() == 1 ? "" : "s") + ": " +
                             text::join(overlap.get<std::vector<std::string>>(), ", ") + ".");
    std::string src_a = en(ea, "source_book"), src_b = en(eb, "source_book");
    if (!src_a.empty() && src_a == src_b) similarities.push_back("Both come from " + src_a + ".");
    auto acts_a = strings(ea, "actions_en"), acts_b = strings(eb, "actions_en");
    differences.push_back("Actions: " + label(ea) + " — " + text::join(acts_a, "; ") + "; " + label(eb) +
                          " — " + text::join(acts_b, "; ") + ".");
    if (!only_a.empty())
      differences.push_back("Only in " + label(ea) + ": " + text::join(only_a, ", ") + ".");
    if (!only_b.empty())
      differences.push_back("Only in " + label(eb) + ": " + text::join(only_b, ", ") + ".");
    differences.push_back("Pattern: " + label(ea) + " treats " + en(ea, "pattern") + "; " + label(eb) +
                          " treats " + en(eb, "pattern") + ".");
    if (similarities.empty())
      similarities.push_back("Both are classical formulas given as decoctions or pills for internal use.");
  }
  std::string key = a == b ? label(ea) + " was named twice; there is nothing to tell apart."
                           : label(ea) + " targets " + en(ea, "pattern") + ", while " + label(eb) +
                                 " targets " + en(eb, "pattern") + ".";
  return json{{"formula_a", ea.value("name_cn", "")},
              {"formula_b", eb.value("name_cn", "")},
              {"key_differentiator", key},
              {"indications_a", strings(ea, "symptoms")},
              {"indications_a_en", strings(ea, "symptoms_en")},
              {"indications_b", strings(eb, "symptoms")},
              {"indications_b_en", strings(eb, "symptoms_en")},
              {"when_to_use_a", when_to_use(ea)},
              {"when_to_use_b", when_to_use(eb)},
              {"ingredient_overlap", overlap},
              {"similarities", similarities},
              {"differences", differences}};
}

}  // namespace lgv::service
