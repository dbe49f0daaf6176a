#pragma once
// The AI diagnosis stand-in: a deterministic rule engine over the pattern table. The findings of a
// request are scored against each pattern's key symptoms, tongue and pulse signs; the best patterns
// bring their formula, points, billing codes, advice and citations, and the safety checks run over
// what is suggested.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "error.h"
#include "reference.h"

namespace lgv::service {

struct DiagnosisRequest {
  std::string chief_complaint;
  std::vector<std::string> symptoms;
  std::map<std::string, std::string> tongue;  // color, coating, shape, moisture, abnormal_zones
  std::string pulse_rate;
  std::string pulse_quality;
  std::string duration;
  std::string patient_history;
  std::vector<std::string> allergies;
  bool is_pregnant = false;
  std::string gender;
  std::optional<int> age;
};

Result<DiagnosisRequest> parse_diagnosis_request(const nlohmann::json& body);

struct DiagnosisOutcome {
  nlohmann::json result;               // the DiagnosisResult reply
  std::optional<std::string> pattern;  // the primary pattern's Chinese name, for the account's log
  std::optional<std::string> formula;  // the suggested formula's Chinese name
};

DiagnosisOutcome diagnose(const ReferenceData& ref, const DiagnosisRequest& request);

}  // namespace lgv::service
