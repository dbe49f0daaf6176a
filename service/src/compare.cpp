/*
 * Compares two library formulas named in a request body and writes the comparison in Chinese and
 * in English. Both names are trimmed and resolved with library::best_formula, and each composition
 * is mapped to library Herb pointers, so herbs are matched by pointer identity and split into
 * shared, only-A and only-B lists in composition order. Chinese sentences come from the records'
 * plain fields with any Latin gloss cut by chinese_part, and English ones from the "_en" fields.
 * When both names resolve to the same formula, only one similarity and no differences are written.
 */
#include "compare.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "base/try.hpp"
#include "library.h"
#include "text.h"

namespace lgv::service {

using nlohmann::json;

namespace {

// A missing key or a non-array gives an empty list; non-string elements are skipped.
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
  // Composition entries that herb_named does not resolve are dropped, so they appear in neither
  // the overlap nor the only-in lists.
  for (const auto& c : f.entry["composition"])
    if (const Herb* h = ref.herb_named(c.value("herb", ""))) out.push_back(h);
  return out;
}

// Formula labels read "pinyin (name_cn)", while herb labels below put the Chinese name first:
// "name_cn (pinyin)".
std::string label(const json& e) {
  return e.value("pinyin", "") + " (" + e.value("name_cn", "") + ")";
}

std::string herb_label(const Herb* h) {
  return h->keys.name_cn + " (" + h->entry.value("pinyin", "") + ")";
}

std::string text_of(const json& e, const char* key) {
  // A missing or non-string field gives "", which the sentence builders then join in as is.
  return e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : "";
}

// The sentences of a comparison are English: they use the records' English twins, and herbs and
// formulas by their names in both scripts.
std::string en(const json& e, const std::string& key) {
  return text_of(e, (key + "_en").c_str());
}

std::string when_to_use(const json& e) {
  // English "when to use" prefers a "when_to_use" text and falls back to "indications_en".
  return text_of(e, "when_to_use").empty() ? en(e, "indications") : text_of(e, "when_to_use");
}

// The Chinese sentences are their Chinese twins: the records' Chinese texts carry an English gloss
// after the Chinese ("补益剂·补气 Tonifying qi"), which is cut off.
std::string chinese_part(std::string s) {
  // Cuts at the first byte that std::isalpha accepts, then drops trailing spaces and '(': "X
  // Tonifying" and "X (Tonifying" both become "X". A text with no such byte is unchanged; one that
  // starts with such a byte becomes "".
  auto latin = std::find_if(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); });
  s.erase(latin, s.end());
  while (!s.empty() && (s.back() == ' ' || s.back() == '(')) s.pop_back();
  return s;
}

std::string cn(const json& e, const char* key) {
  return chinese_part(text_of(e, key));
}

std::vector<std::string> cn_list(const json& e, const char* key) {
  auto out = strings(e, key);
  for (auto& s : out) s = chinese_part(std::move(s));
  return out;
}

}  // namespace

Result<json> compare_formulas(const ReferenceData& ref, const json& body) {
  // A missing key, a non-string, or text that is blank after trimming gives a 400 naming the key;
  // otherwise the trimmed name is returned.
  auto name = [&](const char* key) -> Result<std::string> {
    auto it = body.find(key);
    if (it == body.end() || !it->is_string() || text::trim(it->get<std::string>()).empty())
      return fail(400, std::string(key) + " must name a formula");
    return text::trim(it->get<std::string>());
  };
  LGV_ASSIGN_OR_RETURN(auto na, name("formula_a"));
  LGV_ASSIGN_OR_RETURN(auto nb, name("formula_b"));
  // Formula A is resolved and checked first, so when both names are unknown only A's name is
  // reported.
  const Formula* a = library::best_formula(ref, na);
  if (!a) return fail(404, "Formula not found: " + na);
  const Formula* b = library::best_formula(ref, nb);
  if (!b) return fail(404, "Formula not found: " + nb);
  const json& ea = a->entry;
  const json& eb = b->entry;

  auto ha = herbs_of(ref, *a);
  auto hb = herbs_of(ref, *b);
  // The sets only answer membership; a herb listed twice in A's composition is also listed twice
  // in the overlap or only-A list.
  std::set<const Herb*> sb(hb.begin(), hb.end()), sa(ha.begin(), ha.end());
  json overlap = json::array();
  std::vector<std::string> overlap_cn, only_a, only_b, only_a_cn, only_b_cn;
  for (const Herb* h : ha) {
    if (sb.count(h)) {
      overlap.push_back(herb_label(h));
      overlap_cn.push_back(h->keys.name_cn);
    } else {
      only_a.push_back(herb_label(h));
      only_a_cn.push_back(h->keys.name_cn);
    }
  }
  for (const Herb* h : hb)
    if (!sa.count(h)) {
      only_b.push_back(herb_label(h));
      only_b_cn.push_back(h->keys.name_cn);
    }

  json similarities = json::array();
  json differences = json::array();
  json similarities_cn = json::array();
  json differences_cn = json::array();
  const std::string name_a = ea.value("name_cn", ""), name_b = eb.value("name_cn", "");
  // Equal pointers mean both names resolved to one formula, for example two spellings of the same
  // name.
  if (a == b) {
    similarities.push_back("Both names refer to the same formula, " + label(ea) + ".");
    similarities_cn.push_back("两个名称指同一方剂：" + name_a + "。");
  } else {
    std::string cat_a_cn = cn(ea, "category"), cat_b_cn = cn(eb, "category");
    // Two empty categories are not taken as a match; the category line goes to the differences,
    // with the blanks in it.
    if (!cat_a_cn.empty() && cat_a_cn == cat_b_cn)
      similarities_cn.push_back("两方同属一类：" + cat_a_cn + "。");
    else
      differences_cn.push_back("类别：" + name_a + "属" + cat_a_cn + "；" + name_b + "属" + cat_b_cn + "。");
    if (!overlap_cn.empty())
      similarities_cn.push_back("两方共有" + std::to_string(overlap_cn.size()) + "味药：" +
                                text::join(overlap_cn, "、") + "。");
    std::string src_a_cn = cn(ea, "source_book"), src_b_cn = cn(eb, "source_book");
    if (!src_a_cn.empty() && src_a_cn == src_b_cn) similarities_cn.push_back("两方均出自" + src_a_cn + "。");
    // The actions and pattern lines are always written, even when a record's list or text is
    // empty.
    differences_cn.push_back("功效：" + name_a + "——" + text::join(cn_list(ea, "actions"), "；") + "；" +
                             name_b + "——" + text::join(cn_list(eb, "actions"), "；") + "。");
    if (!only_a_cn.empty())
      differences_cn.push_back("仅" + name_a + "有：" + text::join(only_a_cn, "、") + "。");
    if (!only_b_cn.empty())
      differences_cn.push_back("仅" + name_b + "有：" + text::join(only_b_cn, "、") + "。");
    differences_cn.push_back("主治：" + name_a + "治" + cn(ea, "pattern") + "；" + name_b + "治" +
                             cn(eb, "pattern") + "。");
    // When nothing at all was found in common, one general sentence is added so the similarity
    // list is never empty; the English side does the same below.
    if (similarities_cn.empty()) similarities_cn.push_back("两方均为内服的经典方剂，以汤剂或丸剂服用。");

    std::string cat_a = en(ea, "category"), cat_b = en(eb, "category");
    if (!cat_a.empty() && cat_a == cat_b)
      similarities.push_back("Both belong to the same category: " + cat_a + ".");
    else
      differences.push_back("Category: " + label(ea) + " is " + cat_a + "; " + label(eb) + " is " + cat_b +
                            ".");
    // The shared herbs are counted with the singular or plural form: 1 gives "1 herb", 3 gives "3
    // herbs".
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
  // The key differentiator sets the two patterns against each other, or says the formula was named
  // twice.
  std::string key = a == b ? label(ea) + " was named twice; there is nothing to tell apart."
                           : label(ea) + " targets " + en(ea, "pattern") + ", while " + label(eb) +
                                 " targets " + en(eb, "pattern") + ".";
  std::string key_cn =
      a == b ? name_a + "被输入了两次，无可区分。"
             : name_a + "针对" + cn(ea, "pattern") + "，而" + name_b + "针对" + cn(eb, "pattern") + "。";
  // Each text in Chinese under its name and in English under the name with "_en", as in the records.
  return json{{"formula_a", name_a},
              {"formula_b", name_b},
              {"key_differentiator", key_cn},
              {"key_differentiator_en", key},
              {"indications_a", strings(ea, "symptoms")},
              {"indications_a_en", strings(ea, "symptoms_en")},
              {"indications_b", strings(eb, "symptoms")},
              {"indications_b_en", strings(eb, "symptoms_en")},
              {"when_to_use_a", cn(ea, "indications")},
              {"when_to_use_a_en", when_to_use(ea)},
              {"when_to_use_b", cn(eb, "indications")},
              {"when_to_use_b_en", when_to_use(eb)},
              {"ingredient_overlap", overlap_cn},
              {"ingredient_overlap_en", overlap},
              {"similarities", similarities_cn},
              {"similarities_en", similarities},
              {"differences", differences_cn},
              {"differences_en", differences}};
}

}  // namespace lgv::service
