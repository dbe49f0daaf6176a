// The billing codes of a diagnosis: ICD-10 codes named by the complaint (in its order) and the
// symptoms, else the primary pattern's own code; the acupuncture procedure codes.
#include <algorithm>
#include <set>
#include <tuple>

#include "diagnosis_steps.h"
#include "text.h"

namespace lgv::service::diagnosis {

using nlohmann::json;

namespace {

bool is_pain_code(const std::string& code) {
  for (const char* p : {"M54", "M25", "M79", "R51", "G43", "G44", "N94.6", "R52", "R10", "R07"})
    if (code.starts_with(p)) return true;
  return false;
}

// The codes the complaint names, each with the term that named it, in the order the complaint names them.
std::vector<std::pair<const IcdRule*, std::string>> named_by_complaint(const ReferenceData& ref,
                                                                       const std::string& chief_complaint) {
  // The complaint is lower-cased once so that English terms can match whatever the case of the
  // complaint.
  std::string complaint = text::lower(chief_complaint);
  std::vector<std::tuple<std::size_t, const IcdRule*, std::string>> named;
  for (const auto& rule : ref.icd10) {
    // best holds the earliest position where any of this rule's terms occurs; it stays npos when
    // the complaint names none of them.
    std::size_t best = std::string::npos;
    std::string term;
    // A Chinese term counts on a plain substring hit. An English term must also pass
    // contains_from_word_start. The position recorded is always the first raw occurrence that find
    // returns.
    auto consider = [&](const std::string& t, bool cjk) {
      std::size_t pos = complaint.find(t);
      if (pos == std::string::npos || (!cjk && !text::contains_from_word_start(complaint, t))) return;
      // The comparison is strict, so when two terms start at the same position the one considered
      // first is kept: Chinese terms before English ones, each in table order.
      if (pos < best) {
        best = pos;
        term = t;
      }
    };
    for (const auto& t : rule.terms_cn) consider(t, true);
    for (const auto& t : rule.terms_en) consider(t, false);
    // Each rule is recorded at most once, at its earliest mention.
    if (best != std::string::npos) named.emplace_back(best, &rule, term);
  }
  // The sort puts rules in the order the complaint mentions them, and being stable it keeps table
  // order for rules found at the same position. For "headache and back pain", a rule found at 0
  // comes before one found at 13.
  std::stable_sort(named.begin(), named.end(),
                   [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  std::vector<std::pair<const IcdRule*, std::string>> out;
  for (const auto& [pos, rule, term] : named) out.emplace_back(rule, term);
  return out;
}

// The procedure codes do not depend on the findings. Every reply carries the same two codes, one
// unit each.
json procedure_codes() {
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
  return cpt;
}

}  // namespace

// The ICD list is built in priority order: codes the complaint names, then codes the symptoms
// name, and only if both yield nothing, the primary pattern's own codes.
json insurance_codes(const ReferenceData& ref, const DiagnosisRequest& r, const Pattern& primary) {
  json icd = json::array();
  std::set<std::string> seen;
  auto add = [&](const IcdRule& rule, const std::string& why) {
    // The list is capped at four codes, and each code appears once. A code's first reason wins, so
    // a code named by both the complaint and a symptom cites the complaint.
    if (icd.size() >= 4 || !seen.insert(rule.code).second) return;
    icd.push_back({{"code", rule.code}, {"description", rule.description}, {"rationale", why}});
  };
  for (const auto& [rule, term] : named_by_complaint(ref, r.chief_complaint))
    add(*rule, "Chief complaint mentions \"" + term + "\"");
  // Every symptom is checked against every rule, so a single symptom can add several codes until
  // the cap of four is reached.
  for (const auto& sym : r.symptoms) {
    std::string low = text::lower(sym);
    for (const auto& rule : ref.icd10) {
      bool hit = false;
      // A rule hits if any of its terms matches. Chinese terms match as substrings and English
      // terms through the word-start check, both against the lower-cased symptom.
      for (const auto& t : rule.terms_cn) hit = hit || text::contains(low, t);
      for (const auto& t : rule.terms_en) hit = hit || text::contains_from_word_start(low, t);
      if (hit) add(rule, "Recorded symptom \"" + text::trim(sym) + "\"");
    }
  }
  // The pattern fallback applies only when no code was named. Codes that icd_by_code cannot
  // resolve are skipped, so the list can still come back empty.
  if (icd.empty())
    for (const auto& code : primary.icd10)
      if (const IcdRule* rule = ref.icd_by_code(code))
        add(*rule, "Fits the primary pattern " + primary.name_cn + " (" + primary.name_en + ")");
  // The pain note depends on the final list, whichever of the three sources filled it.
  bool pain = std::any_of(icd.begin(), icd.end(), [](const json& e) { return is_pain_code(e["code"]); });
  json codes = {{"icd10_suggestions", icd}, {"cpt_suggestions", procedure_codes()}};
  if (pain)
    codes["note"] =
        "For pain conditions, 97813/97814 replace 97810/97811 when electrical stimulation is used.";
  return codes;
}

}  // namespace lgv::service::diagnosis
