/*
 * Turns a request body into a DiagnosisRequest, and a request into a diagnosis result.
 * parse_diagnosis_request validates the fields in a fixed order with the fields helpers, so the
 * first bad field's error is the one returned. diagnose runs the steps in order: choose patterns,
 * then the herbal and acupuncture plans, then safety warnings from both plans, then insurance
 * codes for the primary pattern. It gathers the results into one JSON object and records the
 * primary pattern's and the formula's names on the outcome.
 */
#include "diagnosis.h"

#include <set>

#include "base/try.hpp"
#include "diagnosis_steps.h"
#include "request_fields.h"
#include "text.h"

namespace lgv::service {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxText = 5000;
constexpr std::size_t kMaxItems = 100;
constexpr const char* kDisclaimer = "Decision support only; the practitioner makes the diagnosis.";

}  // namespace

Result<DiagnosisRequest> parse_diagnosis_request(const json& body) {
  DiagnosisRequest r;
  LGV_ASSIGN_OR_RETURN(auto cc, fields::text(body, "chief_complaint", kMaxText));
  r.chief_complaint = cc;
  LGV_ASSIGN_OR_RETURN(auto sy, fields::texts(body, "symptoms", kMaxItems, kMaxText));
  r.symptoms = sy;
  LGV_ASSIGN_OR_RETURN(auto tongue, fields::text_object(body, "tongue", kMaxText));
  r.tongue = tongue;
  LGV_ASSIGN_OR_RETURN(auto pulse, fields::text_object(body, "pulse", kMaxText));
  r.pulse_rate = pulse["rate"];
  r.pulse_quality = pulse["quality"];
  // The three plain text fields share one limit and are written through pointers to their members.
  for (auto [key, field] :
       {std::pair{"duration", &r.duration}, std::pair{"patient_history", &r.patient_history},
        std::pair{"gender", &r.gender}}) {
    LGV_ASSIGN_OR_RETURN(auto v, fields::text(body, key, kMaxText));
    *field = v;
  }
  LGV_ASSIGN_OR_RETURN(auto allergies, fields::texts(body, "allergies", kMaxItems, kMaxText));
  r.allergies = allergies;
  // A null is treated like an absent key and leaves the default.
  if (body.contains("is_pregnant") && !body["is_pregnant"].is_null()) {
    if (!body["is_pregnant"].is_boolean()) return fail(400, "is_pregnant must be true or false");
    r.is_pregnant = body["is_pregnant"].get<bool>();
  }
  if (body.contains("age") && !body["age"].is_null()) {
    // Only a JSON integer from 0 to 150 is accepted: 30 passes, while 30.0, "30", -1 and 151 are
    // refused.
    if (!body["age"].is_number_integer() || body["age"].get<long long>() < 0 ||
        body["age"].get<long long>() > 150)
      return fail(400, "age must be a whole number of years");
    r.age = static_cast<int>(body["age"].get<long long>());
  }
  // At least one non-blank text is required: a complaint of "  " with symptoms ["", " "] is
  // refused with a 400.
  bool any_symptom = false;
  for (const auto& s : r.symptoms) any_symptom = any_symptom || !text::trim(s).empty();
  if (text::trim(r.chief_complaint).empty() && !any_symptom)
    return fail(400, "Give a chief complaint or at least one symptom");
  return r;
}

namespace diagnosis {

json citations(const ReferenceData& ref, const std::vector<Scored>& chosen) {
  json out = json::array();
  std::set<std::string> cited;
  for (const auto& s : chosen)
    for (const auto& id : s.pattern->citations) {
      // At most four citations are kept, in first-seen order across the chosen patterns, and
      // repeated ids are skipped. An id with no classic is marked as cited but takes no slot.
      if (out.size() >= 4 || !cited.insert(id).second) continue;
      if (const Classic* c = ref.classic_by_id(id))
        out.push_back({{"book_title", c->entry.value("source_name", "")},
                       {"book_title_en", c->entry.value("source_name_en", "")},
                       {"section_title", c->entry.value("chapter", "")},
                       {"section_title_en", c->entry.value("chapter_en", "")},
                       {"quote", c->entry.value("text_excerpt", "")},
                       {"quote_en", c->entry.value("text_excerpt_en", "")}});
    }
  return out;
}

}  // namespace diagnosis

DiagnosisOutcome diagnose(const ReferenceData& ref, const DiagnosisRequest& r) {
  using namespace diagnosis;
  DiagnosisOutcome outcome;
  auto chosen = choose_patterns(ref, r);
  json result;
  result["patterns"] = pattern_entries(chosen);
  // With no pattern, the plans are empty and there is a single info warning; dietary advice is
  // left out, and the outcome's pattern and formula stay unset.
  if (chosen.empty()) {
    result["herbal_treatment"] = json::array();
    result["acupuncture_treatment"] = json::array();
    result["safety_warnings"] = json::array({warning(
        "info", "所给信息不足以辨证，请补充症状、舌象与脉象。",
        "The findings are not enough to differentiate a pattern; add symptoms, tongue and pulse.", {}, {})});
    result["citations"] = json::array();
    result["insurance_codes"] = {{"icd10_suggestions", json::array()}, {"cpt_suggestions", json::array()}};
    result["disclaimer"] = kDisclaimer;
    outcome.result = std::move(result);
    return outcome;
  }
  const Pattern& primary = *chosen.front().pattern;
  outcome.pattern = primary.name_cn;
  HerbalPlan herbs = herbal_treatment(ref, r, chosen);
  PointPlan points = acupuncture_treatment(ref, r, chosen);
  outcome.formula = herbs.formula;
  // The warnings are computed before the plan entries are moved into the result, since the move
  // leaves herbs and points empty.
  result["safety_warnings"] = safety_warnings(ref, r, herbs, points);
  result["herbal_treatment"] = std::move(herbs.entries);
  result["acupuncture_treatment"] = std::move(points.entries);
  result["insurance_codes"] = insurance_codes(ref, r, primary);
  result["dietary_advice"] = primary.dietary_advice;
  result["dietary_advice_en"] = primary.dietary_advice_en;
  result["citations"] = citations(ref, chosen);
  result["disclaimer"] = kDisclaimer;
  outcome.result = std::move(result);
  return outcome;
}

}  // namespace lgv::service
