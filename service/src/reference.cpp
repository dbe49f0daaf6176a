#include "reference.h"

#include <fstream>
#include <set>
#include <sstream>

#include "text.h"

namespace lgv::service {

using nlohmann::json;

namespace {

struct LoadError {
  std::string message;
};

std::expected<json, std::string> read_json(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::unexpected(file.string() + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return json::parse(ss.str());
  } catch (const json::parse_error& e) {
    return std::unexpected(file.string() + ": not valid JSON (" + e.what() + ")");
  }
}

std::string need_text(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string() || it->get<std::string>().empty())
    throw LoadError{where + ": \"" + key + "\" must be a non-empty text"};
  return it->get<std::string>();
}

std::vector<std::string> text_list(const json& obj, const char* key, const std::string& where) {
  std::vector<std::string> out;
  auto it = obj.find(key);
  if (it == obj.end()) return out;
  if (!it->is_array()) throw LoadError{where + ": \"" + key + "\" must be a list of texts"};
  for (const auto& v : *it) {
    if (!v.is_string()) throw LoadError{where + ": \"" + key + "\" must be a list of texts"};
    out.push_back(v.get<std::string>());
  }
  return out;
}

void load_meridians(const json& doc, ReferenceData& ref) {
  if (!doc.is_array()) throw LoadError{"must hold a list"};
  std::set<std::string> seen;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const json& m = doc[i];
    std::string where = "entry " + std::to_string(i + 1);
    if (!m.is_object()) throw LoadError{where + ": must be an object"};
    Meridian mer;
    mer.code = need_text(m, "code", where);
    mer.name_cn = need_text(m, "name_cn", where);
    mer.name_en = need_text(m, "name_en", where);
    mer.short_cn = need_text(m, "short_cn", where);
    mer.short_en = need_text(m, "short_en", where);
    mer.aliases = text_list(m, "aliases", where);
    mer.label = mer.name_cn + " " + mer.short_en + " (" + mer.code + ")";
    if (!seen.insert(mer.code).second) throw LoadError{where + ": code " + mer.code + " appears twice"};
    ref.meridians.push_back(std::move(mer));
  }
}

void load_insurers(const json& doc, ReferenceData& ref) {
  if (!doc.is_array()) throw LoadError{"must hold a list"};
  std::set<std::string> ids;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const json& in = doc[i];
    std::string where = "insurer " + std::to_string(i + 1);
    if (!in.is_object()) throw LoadError{where + ": must be an object"};
    Insurer ins;
    ins.id = need_text(in, "id", where);
    std::string name = need_text(in, "name", where);
    ins.country = in.value("country", "");
    if (!ids.insert(ins.id).second) throw LoadError{where + ": id " + ins.id + " appears twice"};
    ins.entry = in;
    ins.entry.erase("plans");
    auto plans = in.find("plans");
    if (plans != in.end()) {
      if (!plans->is_array()) throw LoadError{where + ": \"plans\" must be a list"};
      for (std::size_t j = 0; j < plans->size(); ++j) {
        json plan = (*plans)[j];
        std::string pwhere = where + ", plan " + std::to_string(j + 1);
        if (!plan.is_object()) throw LoadError{pwhere + ": must be an object"};
        std::string pid = need_text(plan, "id", pwhere);
        need_text(plan, "name", pwhere);
        for (const char* key : {"coverage_rules", "session_limits", "referral_rules", "prior_auth_rules"}) {
          if (plan.contains(key) && !plan[key].is_object()) throw LoadError{pwhere + ": \"" + key + "\" must be an object"};
        }
        if (!ids.insert(pid).second) throw LoadError{pwhere + ": id " + pid + " appears twice"};
        plan["insurer_id"] = ins.id;
        plan["insurer_name"] = name;
        ref.plan_index[pid] = ref.insurers.size();
        ins.plans.push_back(std::move(plan));
      }
    }
    ref.insurers.push_back(std::move(ins));
  }
}

using Loader = void (*)(const json&, ReferenceData&);

struct FileLoader {
  const char* file;
  Loader load;
};

const FileLoader kFiles[] = {
    {"meridians.json", load_meridians},
    {"insurers.json", load_insurers},
};

}  // namespace

const Meridian* ReferenceData::meridian_by_code(const std::string& code) const {
  for (const auto& m : meridians)
    if (m.code == code) return &m;
  return nullptr;
}

const Meridian* ReferenceData::find_meridian(const std::string& raw) const {
  std::string t = text::trim(raw);
  if (t.empty()) return nullptr;
  std::string low = text::lower(t);
  for (const auto& m : meridians) {
    if (t == m.label || t == m.name_cn || low == text::lower(m.code) || low == text::lower(m.name_en) ||
        low == text::lower(m.short_en) || t == m.short_cn || t == m.short_cn + "经")
      return &m;
    for (const auto& a : m.aliases)
      if (low == text::lower(a)) return &m;
  }
  // A text that holds a code in parentheses, such as "Stomach (ST)".
  for (const auto& m : meridians)
    if (text::contains(t, "(" + m.code + ")")) return &m;
  for (const auto& m : meridians)
    if (text::contains(t, m.name_cn) || text::contains(low, text::lower(m.name_en))) return &m;
  return nullptr;
}

std::expected<ReferenceData, std::string> load_reference(const std::filesystem::path& dir) {
  ReferenceData ref;
  for (const auto& f : kFiles) {
    auto path = dir / f.file;
    auto doc = read_json(path);
    if (!doc) return std::unexpected(doc.error());
    try {
      f.load(*doc, ref);
    } catch (const LoadError& e) {
      return std::unexpected(path.string() + ": " + e.message);
    } catch (const json::exception& e) {
      return std::unexpected(path.string() + ": " + e.what());
    }
  }
  return ref;
}

}  // namespace lgv::service
