#pragma once
// Report translation: a glossary of clinical, pattern, herb and point names turns the Chinese parts
// of a report into English; English text passes through unchanged.
#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "error.h"
#include "reference.h"

namespace lgv::service {

class Translator {
 public:
  explicit Translator(const ReferenceData& ref);
  std::string translate(const std::string& text) const;
  Result<nlohmann::json> translate_report(const nlohmann::json& body) const;

 private:
  std::map<std::string, std::string> terms_;  // Chinese -> English
  std::size_t longest_ = 1;                   // in code points
};

}  // namespace lgv::service
