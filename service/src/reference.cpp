/*
 * Loads the reference data folder into one ReferenceData, reading the files in the fixed order of
 * kFiles because later loaders resolve names against records loaded earlier. Each loader walks a
 * JSON list and validates every record. It derives search keys (lowered English, folded pinyin,
 * aliases split by script) and keeps the record's JSON as its entry, with input-only fields
 * removed and display fields added. Problems are thrown as LoadError with a position such as "herb
 * 3 (name)", and load_reference adds the file path, so the first problem ends loading. The lookup
 * methods scan the vectors linearly and return pointers into them.
 */
#include "reference.h"

#include <cctype>
#include <fstream>
#include <set>
#include <span>
#include <sstream>

#include "base/try.hpp"
#include "text.h"
#include "twins.h"

namespace lgv::service {

using nlohmann::json;

namespace {

// Thrown by the loaders and caught only in load_reference, which turns it into the error text.
struct LoadError {
  std::string message;
};

// Reads the whole file as bytes; an unreadable file and a JSON syntax error each come back as a
// message starting with the path.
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

// A missing key, a non-text value and an empty text all get the same message, prefixed with the
// record's position.
std::string need_text(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string() || it->get<std::string>().empty())
    throw LoadError{where + ": \"" + key + "\" must be a non-empty text"};
  return it->get<std::string>();
}

// An absent key gives an empty list; a present one must be a list of texts, though empty texts are
// allowed.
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
    // The label is what library::meridians lists and what find_meridian tries first.
    mer.label = mer.name_cn + " " + mer.short_en + " (" + mer.code + ")";
    // Codes must be unique; herbs and acupoints refer to meridians by these codes.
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
    // value() with a non-text country throws a json type error, which load_reference reports with
    // the path.
    ins.country = in.value("country", "");
    // Insurer ids and plan ids share one set, so a plan may not reuse any insurer's or other
    // plan's id.
    if (!ids.insert(ins.id).second) throw LoadError{where + ": id " + ins.id + " appears twice"};
    ins.entry = in;
    // The insurer's entry holds no plans; each plan is kept on its own in ins.plans.
    ins.entry.erase("plans");
    auto plans = in.find("plans");
    if (plans != in.end()) {
      if (!plans->is_array()) throw LoadError{where + ": \"plans\" must be a list"};
      for (std::size_t j = 0; j < plans->size(); ++j) {
        json plan = (*plans)[j];
        std::string pwhere = where + ", plan " + std::to_string(j + 1);
        if (!plan.is_object()) throw LoadError{pwhere + ": must be an object"};
        std::string pid = need_text(plan, "id", pwhere);
        // Required but not stored here; the plan's JSON keeps it.
        need_text(plan, "name", pwhere);
        // These rule groups may be absent, but when present they must be objects.
        for (const char* key : {"coverage_rules", "session_limits", "referral_rules", "prior_auth_rules"}) {
          if (plan.contains(key) && !plan[key].is_object())
            throw LoadError{pwhere + ": \"" + key + "\" must be an object"};
        }
        if (!ids.insert(pid).second) throw LoadError{pwhere + ": id " + pid + " appears twice"};
        plan["insurer_id"] = ins.id;
        plan["insurer_name"] = name;
        // Maps the plan id to its insurer's index, which equals ref.insurers.size() because the
        // insurer is pushed only after its plans.
        ref.plan_index[pid] = ref.insurers.size();
        ins.plans.push_back(std::move(plan));
      }
    }
    ref.insurers.push_back(std::move(ins));
  }
}

std::string opt_text(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> lower_all(std::vector<std::string> v) {
  for (auto& s : v) s = text::lower(s);
  return v;
}

// An alias containing CJK text is a Chinese alias kept as written; the rest are lowered to match
// the lowered query in match_rank.
void split_aliases(const std::vector<std::string>& aliases, NameKeys& k) {
  for (const auto& a : aliases) {
    if (text::has_cjk(a))
      k.cn_aliases.push_back(a);
    else
      k.en_aliases.push_back(text::lower(a));
  }
}

const Meridian* meridian_of(const ReferenceData& ref, const std::string& code) {
  return ref.meridian_by_code(code);
}

using twins::Shape;

// The fields of each record that the screens read in both languages.
constexpr twins::Field kHerbTwins[] = {
    {"category"},      {"properties"},        {"functions"},     {"symptom_correspondence"},
    {"dosage_range"},  {"contraindications"}, {"compatibility"}, {"processing"},
    {"source_region"}, {"source_book"},       {"authentication"}};
constexpr twins::Field kFormulaTwins[] = {{"source"},
                                          {"source_book"},
                                          {"category"},
                                          {"pattern"},
                                          {"actions", Shape::list},
                                          {"symptoms", Shape::list},
                                          {"indications"},
                                          {"modifications", Shape::object},
                                          {"related_formulas", Shape::list},
                                          {"dosage_form"},
                                          {"preparation"},
                                          {"contraindications"}};
constexpr twins::Field kAcupointTwins[] = {{"category"},
                                           {"location_desc"},
                                           {"anatomy"},
                                           {"actions", Shape::list},
                                           {"indications"},
                                           {"needling_method"},
                                           {"needling_depth"},
                                           {"moxibustion"},
                                           {"combinations", Shape::list},
                                           {"contraindications"},
                                           {"source_book"}};
constexpr twins::Field kClassicTwins[] = {
    {"source_name"}, {"chapter"}, {"text_excerpt"}, {"modern_interpretation"}};
constexpr twins::Field kPatternTwins[] = {{"rationale"}, {"modifications"}, {"reading"}, {"dietary_advice"}};

void require_twins(json& record, std::span<const twins::Field> fields, const std::string& where) {
  if (auto problem = twins::check(record, fields)) throw LoadError{where + ": " + *problem};
}

// Needs meridians loaded first, since each code in a herb's meridians must name a known meridian.
// herb.meridians keeps the codes for filtering, while the entry gets display text.
void load_herbs(const json& doc, ReferenceData& ref) {
  if (!doc.is_array()) throw LoadError{"must hold a list"};
  std::set<std::string> ids, names;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const json& h = doc[i];
    std::string where = "herb " + std::to_string(i + 1);
    if (!h.is_object()) throw LoadError{where + ": must be an object"};
    Herb herb;
    std::string id = need_text(h, "id", where);
    herb.keys.name_cn = need_text(h, "name_cn", where);
    where += " (" + herb.keys.name_cn + ")";
    // Stored lowered or folded to match how match_rank prepares the query.
    herb.keys.name_en = text::lower(need_text(h, "name_en", where));
    herb.keys.pinyin = text::fold(need_text(h, "pinyin", where));
    herb.keys.latin = text::lower(opt_text(h, "latin_name"));
    split_aliases(text_list(h, "aliases", where), herb.keys);
    herb.meridians = text_list(h, "meridians", where);
    herb.pregnancy = opt_text(h, "pregnancy");
    // An absent or non-text pregnancy gives an empty text and passes; any other value must be one
    // of the two.
    if (!herb.pregnancy.empty() && herb.pregnancy != "caution" && herb.pregnancy != "forbidden")
      throw LoadError{where + ": \"pregnancy\" must be \"caution\" or \"forbidden\""};
    // The toxic flag comes only from the properties text containing "有毒"; a herb without
    // properties is not toxic.
    herb.toxic = text::contains(opt_text(h, "properties"), "有毒");
    if (!ids.insert(id).second) throw LoadError{where + ": id " + id + " appears twice"};
    // Chinese names must be unique too; herb_named returns the first herb with a given name.
    if (!names.insert(herb.keys.name_cn).second) throw LoadError{where + ": name appears twice"};
    std::vector<std::string> cn, en;
    for (const auto& code : herb.meridians) {
      const Meridian* m = meridian_of(ref, code);
      if (!m) throw LoadError{where + ": unknown meridian code " + code};
      cn.push_back(m->short_cn);
      en.push_back(m->short_en);
    }
    auto spellings = h.find("aliases_pinyin");
    if (spellings != h.end() && !spellings->is_object())
      throw LoadError{where + ": \"aliases_pinyin\" must be an object"};
    // Every Chinese alias needs its own non-CJK spelling in aliases_pinyin, which herb_pinyin uses
    // when a composition writes the herb by that alias; English aliases need none.
    for (const auto& alias : herb.keys.cn_aliases) {
      std::string spelled;
      if (spellings != h.end()) {
        auto it = spellings->find(alias);
        if (it != spellings->end() && it->is_string()) spelled = text::trim(it->get<std::string>());
      }
      if (spelled.empty() || text::has_cjk(spelled))
        throw LoadError{where + ": alias " + alias + " has no pinyin in \"aliases_pinyin\""};
      herb.alias_pinyin[alias] = spelled;
    }
    herb.entry = h;
    // Input-only fields are dropped before the twin check and before the entry is served.
    herb.entry.erase("aliases");
    herb.entry.erase("aliases_pinyin");
    herb.entry.erase("pregnancy");
    require_twins(herb.entry, kHerbTwins, where);
    // Example: two codes give the two short Chinese names joined by "、", followed by the short
    // English names in parentheses, comma-separated; meridians_en holds only the English part.
    herb.entry["meridians"] = text::join(cn, "、") + " (" + text::join(en, ", ") + ")";
    herb.entry["meridians_en"] = text::join(en, ", ");
    ref.herbs.push_back(std::move(herb));
  }
}

// Needs herbs loaded first: every composition herb must resolve through herb_named, which accepts
// a Chinese name, Chinese alias, pinyin, English or Latin name. Dosage must be present but may be
// of any JSON type.
void load_formulas(const json& doc, ReferenceData& ref) {
  if (!doc.is_array()) throw LoadError{"must hold a list"};
  std::set<std::string> ids;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const json& f = doc[i];
    std::string where = "formula " + std::to_string(i + 1);
    if (!f.is_object()) throw LoadError{where + ": must be an object"};
    Formula formula;
    std::string id = need_text(f, "id", where);
    formula.keys.name_cn = need_text(f, "name_cn", where);
    where += " (" + formula.keys.name_cn + ")";
    formula.keys.name_en = text::lower(need_text(f, "name_en", where));
    formula.keys.pinyin = text::fold(need_text(f, "pinyin", where));
    if (!ids.insert(id).second) throw LoadError{where + ": id " + id + " appears twice"};
    auto comp = f.find("composition");
    if (comp == f.end() || !comp->is_array() || comp->empty())
      throw LoadError{where + ": needs a composition"};
    for (const auto& c : *comp) {
      if (!c.is_object() || !c.contains("herb") || !c["herb"].is_string() || !c.contains("dosage"))
        throw LoadError{where + ": each composition entry needs herb and dosage"};
      if (!ref.herb_named(c["herb"].get<std::string>()))
        throw LoadError{where + ": herb " + c["herb"].get<std::string>() + " is not in herbs.json"};
    }
    // Called only to throw on a malformed list; the result is discarded.
    for (const char* key : {"actions", "symptoms", "related_formulas"}) text_list(f, key, where);
    if (f.contains("modifications") && !f["modifications"].is_object())
      throw LoadError{where + ": \"modifications\" must be an object"};
    formula.entry = f;
    require_twins(formula.entry, kFormulaTwins, where);
    // A herb's English name in a composition is the pinyin of the name it is written with.
    for (auto& c : formula.entry["composition"]) c["herb_en"] = ref.herb_pinyin(c["herb"].get<std::string>());
    ref.formulas.push_back(std::move(formula));
  }
}

// Needs meridians loaded first. The code is lowered in the search keys but kept as written in the
// entry's id, and its leading letters name the meridian, so "ST36" gives "ST". Codes beginning
// "EX-" are filed under EX with fixed names instead.
void load_acupoints(const json& doc, ReferenceData& ref) {
  if (!doc.is_array()) throw LoadError{"must hold a list"};
  std::set<std::string> codes;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const json& a = doc[i];
    std::string where = "acupoint " + std::to_string(i + 1);
    if (!a.is_object()) throw LoadError{where + ": must be an object"};
    Acupoint pt;
    std::string code = need_text(a, "code", where);
    where += " (" + code + ")";
    pt.keys.code = text::lower(code);
    pt.keys.name_cn = need_text(a, "name_cn", where);
    pt.keys.name_en = text::lower(need_text(a, "name_en", where));
    pt.keys.pinyin = text::fold(need_text(a, "pinyin", where));
    pt.pregnancy = opt_text(a, "pregnancy");
    for (const char* key : {"actions", "actions_en", "combinations"}) text_list(a, key, where);
    if (!codes.insert(code).second) throw LoadError{where + ": code appears twice"};
    pt.entry = a;
    pt.entry.erase("pregnancy");
    require_twins(pt.entry, kAcupointTwins, where);
    pt.entry["id"] = code;
    if (code.starts_with("EX-")) {
      pt.meridian_code = "EX";
      pt.entry["meridian"] = "经外奇穴";
      pt.entry["meridian_en"] = "Extra points";
    } else {
      std::size_t n = 0;
      while (n < code.size() && std::isalpha(static_cast<unsigned char>(code[n]))) ++n;
      pt.meridian_code = code.substr(0, n);
      const Meridian* m = meridian_of(ref, pt.meridian_code);
      if (!m) throw LoadError{where + ": unknown meridian " + pt.meridian_code};
      pt.entry["meridian"] = m->name_cn;
      pt.entry["meridian_en"] = m->name_en;
    }
    ref.acupoints.push_back(std::move(pt));
  }
}

void load_classics(const json& doc, ReferenceData& ref) {
  if (!doc.is_array()) throw LoadError{"must hold a list"};
  std::set<std::string> ids;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    // Copied because require_twins takes a mutable record.
    json c = doc[i];
    std::string where = "excerpt " + std::to_string(i + 1);
    if (!c.is_object()) throw LoadError{where + ": must be an object"};
    where += " (" + c.value("id", "") + ")";
    // Runs before the id is checked, so a record without an id shows "()" in its position.
    require_twins(c, kClassicTwins, where);
    Classic cl;
    cl.id = need_text(c, "id", where);
    if (!ids.insert(cl.id).second) throw LoadError{where + ": id " + cl.id + " appears twice"};
    std::string source = need_text(c, "source_name", where);
    std::string excerpt = need_text(c, "text_excerpt", where);
    std::string interp = opt_text(c, "modern_interpretation");
    cl.keywords = text_list(c, "keywords", where);
    // text_cn joins source, chapter, excerpt, interpretation and keywords with no separators, for
    // the CJK piece search in library::classics; text_en is the lowered interpretation and
    // keywords, for its word search.
    cl.text_cn = source + opt_text(c, "chapter") + excerpt + interp + text::join(cl.keywords, " ");
    cl.text_en = text::lower(interp + " " + text::join(cl.keywords, " "));
    // The entry carries a fixed set of fields; absent optional texts become empty, and keywords
    // are not served.
    cl.entry = {{"id", cl.id},
                {"source_name", source},
                {"source_name_en", opt_text(c, "source_name_en")},
                {"chapter", opt_text(c, "chapter")},
                {"chapter_en", opt_text(c, "chapter_en")},
                {"text_excerpt", excerpt},
                {"text_excerpt_en", opt_text(c, "text_excerpt_en")},
                {"modern_interpretation", interp},
                {"modern_interpretation_en", opt_text(c, "modern_interpretation_en")}};
    ref.classics.push_back(std::move(cl));
  }
}

// Codes are not checked for duplicates; icd_by_code returns the first match.
void load_icd10(const json& doc, ReferenceData& ref) {
  if (!doc.is_array()) throw LoadError{"must hold a list"};
  for (std::size_t i = 0; i < doc.size(); ++i) {
    std::string where = "code " + std::to_string(i + 1);
    if (!doc[i].is_object()) throw LoadError{where + ": must be an object"};
    IcdRule r;
    r.code = need_text(doc[i], "code", where);
    r.description = need_text(doc[i], "description", where);
    r.terms_cn = text_list(doc[i], "terms_cn", where);
    r.terms_en = lower_all(text_list(doc[i], "terms_en", where));
    ref.icd10.push_back(std::move(r));
  }
}

// Needs formulas, acupoints, classics and ICD-10 codes loaded first, since every reference a
// pattern makes must resolve.
void load_patterns(const json& doc, ReferenceData& ref) {
  if (!doc.is_array()) throw LoadError{"must hold a list"};
  // Tongue findings and pulse qualities are limited to these values; a pattern naming anything
  // else fails to load.
  static const std::map<std::string, std::set<std::string>> kTongue = {
      {"color", {"淡红", "红", "深红", "紫", "淡白"}},
      {"coating", {"薄白", "白厚", "黄", "黄厚", "灰黑", "无苔"}},
      {"shape", {"正常", "胖大", "瘦薄", "齿痕", "裂纹", "歪斜"}},
      {"moisture", {"燥", "润", "适中"}},
      {"zones", {"tip", "center", "root", "sides"}}};
  static const std::set<std::string> kPulse = {"浮", "沉", "迟", "数", "虚", "实", "滑", "涩",
                                               "弦", "紧", "洪", "细", "濡", "弱", "微", "代"};
  for (std::size_t i = 0; i < doc.size(); ++i) {
    json p = doc[i];
    std::string where = "pattern " + std::to_string(i + 1);
    if (!p.is_object()) throw LoadError{where + ": must be an object"};
    Pattern pat;
    pat.id = need_text(p, "id", where);
    where += " (" + pat.id + ")";
    require_twins(p, kPatternTwins, where);
    pat.name_cn = need_text(p, "name_cn", where);
    pat.name_en = need_text(p, "name_en", where);
    pat.framework = need_text(p, "framework", where);
    // at() throws a json error when symptoms or tongue is missing, which load_reference reports
    // with the path.
    for (const auto& s : p.at("symptoms")) {
      SymptomRule r;
      r.cn = text_list(s, "cn", where);
      r.cn_en = text_list(s, "cn_en", where);
      // Example: a cn list of two terms needs a cn_en of exactly two non-empty, non-CJK texts,
      // paired by position.
      if (r.cn_en.size() != r.cn.size())
        throw LoadError{where + ": symptom terms \"cn_en\" must give one English term for each of \"cn\""};
      for (const auto& t : r.cn_en)
        if (t.empty() || text::has_cjk(t))
          throw LoadError{where + ": symptom terms \"cn_en\" must be English"};
      r.en = lower_all(text_list(s, "en", where));
      r.weight = s.value("weight", 1.0);
      pat.symptoms.push_back(std::move(r));
    }
    for (const auto& [key, values] : p.at("tongue").items()) {
      auto allowed = kTongue.find(key);
      if (allowed == kTongue.end()) throw LoadError{where + ": unknown tongue finding " + key};
      for (const auto& v : values) {
        // get<std::string>() throws a json type error for a non-text value, which also ends
        // loading.
        if (!allowed->second.count(v.get<std::string>()))
          throw LoadError{where + ": tongue " + key + " value " + v.get<std::string>() +
                          " is not one the intake offers"};
        pat.tongue[key].push_back(v.get<std::string>());
      }
    }
    pat.pulse = text_list(p, "pulse", where);
    for (const auto& q : pat.pulse)
      if (!kPulse.count(q)) throw LoadError{where + ": pulse quality " + q + " is not one the intake offers"};
    pat.formula = need_text(p, "formula", where);
    // formula_named compares the Chinese name exactly, with no trimming or aliases.
    if (!ref.formula_named(pat.formula))
      throw LoadError{where + ": formula " + pat.formula + " is not in formulas.json"};
    pat.rationale = need_text(p, "rationale", where);
    pat.rationale_en = need_text(p, "rationale_en", where);
    pat.modifications = opt_text(p, "modifications");
    pat.modifications_en = opt_text(p, "modifications_en");
    pat.points = text_list(p, "points", where);
    // acupoint_by_code ignores case, so "st36" finds ST36.
    for (const auto& c : pat.points)
      if (!ref.acupoint_by_code(c)) throw LoadError{where + ": point " + c + " is not in acupoints.json"};
    pat.technique = need_text(p, "technique", where);
    if (pat.technique != "tonify" && pat.technique != "reduce" && pat.technique != "even")
      throw LoadError{where + ": technique must be tonify, reduce or even"};
    pat.reading = need_text(p, "reading", where);
    pat.reading_en = need_text(p, "reading_en", where);
    pat.dietary_advice = opt_text(p, "dietary_advice");
    pat.dietary_advice_en = opt_text(p, "dietary_advice_en");
    pat.citations = text_list(p, "citations", where);
    for (const auto& c : pat.citations)
      if (!ref.classic_by_id(c)) throw LoadError{where + ": citation " + c + " is not in classics.json"};
    pat.icd10 = text_list(p, "icd10", where);
    for (const auto& c : pat.icd10)
      if (!ref.icd_by_code(c)) throw LoadError{where + ": ICD-10 code " + c + " is not in icd10.json"};
    ref.patterns.push_back(std::move(pat));
  }
}

void load_incompatibilities(const json& doc, ReferenceData& ref) {
  // Both groups are required, and each entry expands into one pair per herb in against. Example:
  // one herb against three others adds three pairs, each tagged with the group's kind.
  if (!doc.is_object()) throw LoadError{"must hold an object"};
  for (const auto& [group, kind] :
       {std::pair{"eighteen_antagonisms", "十八反"}, std::pair{"nineteen_fears", "十九畏"}}) {
    for (const auto& e : doc.at(group)) {
      std::string a = need_text(e, "herb", group);
      std::string where = std::string(group) + ", " + a;
      std::string a_en = need_text(e, "herb_en", where);
      auto against = text_list(e, "against", where);
      auto against_en = text_list(e, "against_en", where);
      // against_en pairs with against by position, so the lengths must match.
      if (against_en.size() != against.size())
        throw LoadError{where + ": \"against_en\" must name each herb of \"against\" in English"};
      for (std::size_t i = 0; i < against.size(); ++i)
        ref.incompatible.push_back({a, against[i], a_en, against_en[i], kind});
    }
  }
}

void load_glossary(const json& doc, ReferenceData& ref) {
  if (!doc.is_array()) throw LoadError{"must hold a list"};
  // Both texts of every term are required.
  for (std::size_t i = 0; i < doc.size(); ++i)
    ref.glossary.push_back({need_text(doc[i], "cn", "term " + std::to_string(i + 1)),
                            need_text(doc[i], "en", "term " + std::to_string(i + 1))});
}

using Loader = void (*)(const json&, ReferenceData&);

struct FileLoader {
  const char* file;
  Loader load;
};

// Order matters: each loader resolves codes and names against files loaded above it, such as herbs
// against meridians, formulas against herbs, and patterns against formulas, acupoints, classics
// and ICD-10 codes.
const FileLoader kFiles[] = {
    {"meridians.json", load_meridians},
    {"insurers.json", load_insurers},
    {"herbs.json", load_herbs},
    {"formulas.json", load_formulas},
    {"acupoints.json", load_acupoints},
    {"classics.json", load_classics},
    {"icd10.json", load_icd10},
    {"patterns.json", load_patterns},
    {"incompatibilities.json", load_incompatibilities},
    {"glossary.json", load_glossary},
};

}  // namespace

// Two passes: first an exact Chinese name or alias over all herbs, then folded pinyin or a lowered
// English or Latin name, so a Chinese match anywhere wins over another herb's pinyin or English
// match.
const Herb* ReferenceData::herb_named(const std::string& raw) const {
  std::string name = text::trim(raw);
  for (const auto& h : herbs) {
    if (h.keys.name_cn == name) return &h;
    for (const auto& a : h.keys.cn_aliases)
      if (a == name) return &h;
  }
  std::string folded = text::fold(name);
  std::string low = text::lower(name);
  for (const auto& h : herbs) {
    // An empty fold is not compared, so it cannot match a herb by pinyin.
    if (!folded.empty() && h.keys.pinyin == folded) return &h;
    if (h.keys.name_en == low || h.keys.latin == low) return &h;
  }
  return nullptr;
}

// A name no herb matches comes back unchanged, and a Chinese alias gives that alias's own pinyin.
// Otherwise the result is the entry's pinyin field as written (not the folded key), or the raw
// name when that field is absent.
std::string ReferenceData::herb_pinyin(const std::string& raw) const {
  const Herb* h = herb_named(raw);
  if (!h) return raw;
  auto alias = h->alias_pinyin.find(text::trim(raw));
  return alias != h->alias_pinyin.end() ? alias->second : h->entry.value("pinyin", raw);
}

// Exact, case-sensitive comparison of the Chinese name, without trimming.
const Formula* ReferenceData::formula_named(const std::string& name_cn) const {
  for (const auto& f : formulas)
    if (f.keys.name_cn == name_cn) return &f;
  return nullptr;
}

const Acupoint* ReferenceData::acupoint_by_code(const std::string& code) const {
  // Keys hold lowered codes, so the lookup ignores case.
  std::string low = text::lower(code);
  for (const auto& a : acupoints)
    if (a.keys.code == low) return &a;
  return nullptr;
}

const Classic* ReferenceData::classic_by_id(const std::string& id) const {
  for (const auto& c : classics)
    if (c.id == id) return &c;
  return nullptr;
}

// Returns the first rule with the code when the code appears more than once.
const IcdRule* ReferenceData::icd_by_code(const std::string& code) const {
  for (const auto& r : icd10)
    if (r.code == code) return &r;
  return nullptr;
}

const Meridian* ReferenceData::meridian_by_code(const std::string& code) const {
  for (const auto& m : meridians)
    if (m.code == code) return &m;
  return nullptr;
}

// Three passes, each over all meridians before the next. First come exact forms: label, names,
// short names, short Chinese name plus "经", and aliases, with code and English forms ignoring
// case. Then a "(CODE)" inside the text, then a text containing a Chinese or English name. An
// earlier pass wins even when a later meridian would match in it.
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

// Each file is read and loaded in turn. A read failure already names the path, while LoadError and
// json exceptions get it prefixed here; the first failure returns and the partly filled data is
// discarded.
std::expected<ReferenceData, std::string> load_reference(const std::filesystem::path& dir) {
  ReferenceData ref;
  for (const auto& f : kFiles) {
    auto path = dir / f.file;
    LGV_ASSIGN_OR_RETURN(auto doc, read_json(path));
    try {
      f.load(doc, ref);
    } catch (const LoadError& e) {
      return std::unexpected(path.string() + ": " + e.message);
    } catch (const json::exception& e) {
      return std::unexpected(path.string() + ": " + e.what());
    }
  }
  return ref;
}

}  // namespace lgv::service
