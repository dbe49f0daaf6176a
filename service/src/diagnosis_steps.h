#pragma once
// The steps of one diagnosis, in the order diagnose() runs them: read the findings, score and choose
// the patterns, then build the treatments, the billing codes and the safety warnings from them.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diagnosis.h"
#include "reference.h"

namespace lgv::service::diagnosis {

// A finding of the request that supports a pattern, as the request gives it and in the other language.
struct Finding {
  std::string cn, en;
};

struct Scored {
  const Pattern* pattern = nullptr;
  double score = 0;
  double symptom_score = 0;
  std::vector<Finding> evidence;
};

// Up to three patterns, best first (secondaries only with at least half the primary's score).
std::vector<Scored> choose_patterns(const ReferenceData& ref, const DiagnosisRequest& r);

// The reply's `patterns` entries; each explanation cites only the findings that matched.
nlohmann::json pattern_entries(const std::vector<Scored>& chosen);

// What happened to the herbs of one formula on their way into the prescription.
struct HerbChecks {
  std::vector<std::pair<std::string, std::string>> allergens;  // herb, allergy entry
  std::vector<std::string> pregnancy_removed, caution_kept, toxic_kept;
  std::vector<std::string> kept;  // the Chinese names of the herbs prescribed
};

struct HerbalPlan {
  nlohmann::json entries = nlohmann::json::array();  // the reply's `herbal_treatment`
  // The checks of the first formula: the one the practitioner is offered, and the only one the
  // safety warnings speak of.
  std::optional<HerbChecks> proposed;
  std::optional<std::string> formula;  // its Chinese name, for the account's log
};

HerbalPlan herbal_treatment(const ReferenceData& ref, const DiagnosisRequest& r,
                            const std::vector<Scored>& chosen);

struct PointPlan {
  nlohmann::json entries = nlohmann::json::array();  // the reply's `acupuncture_treatment`
  std::vector<std::string> removed_cn, removed_en;   // points not needled in pregnancy: "合谷 (LI4)"
};

PointPlan acupuncture_treatment(const ReferenceData& ref, const DiagnosisRequest& r,
                                const std::vector<Scored>& chosen);

nlohmann::json insurance_codes(const ReferenceData& ref, const DiagnosisRequest& r, const Pattern& primary);

nlohmann::json safety_warnings(const ReferenceData& ref, const DiagnosisRequest& r, const HerbalPlan& herbs,
                               const PointPlan& points);

nlohmann::json citations(const ReferenceData& ref, const std::vector<Scored>& chosen);

nlohmann::json warning(const std::string& severity, const std::string& cn, const std::string& en,
                       const std::vector<std::string>& herbs, const std::vector<std::string>& herbs_en);

}  // namespace lgv::service::diagnosis
