#pragma once
// The reference data that the service ships: read once at start from service/data/*.json,
// checked, and kept read-only in memory (so requests share it without locks).
#include <nlohmann/json.hpp>

#include <expected>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace lgv::service {

struct Meridian {
  std::string code;      // "ST"
  std::string name_cn;   // "足阳明胃经"
  std::string name_en;   // "Stomach Meridian of Foot-Yangming"
  std::string short_cn;  // "胃"
  std::string short_en;  // "Stomach"
  std::vector<std::string> aliases;
  std::string label;     // the text offered as a filter choice: "足阳明胃经 Stomach (ST)"
};

struct Insurer {
  std::string id;
  std::string country;
  nlohmann::json entry;               // the insurer without its plans
  std::vector<nlohmann::json> plans;  // each carries insurer_id and insurer_name
};

struct ReferenceData {
  std::vector<Meridian> meridians;
  std::vector<Insurer> insurers;
  std::map<std::string, std::size_t> plan_index;  // plan id -> insurer position

  const Meridian* meridian_by_code(const std::string& code) const;
  // Resolves a filter text (a label from the meridian list, a code, a Chinese or English name).
  const Meridian* find_meridian(const std::string& text) const;
};

// Reads every file; the error names the file and what is wrong with it.
std::expected<ReferenceData, std::string> load_reference(const std::filesystem::path& dir);

}  // namespace lgv::service
