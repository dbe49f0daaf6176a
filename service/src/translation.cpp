/*
 * Turns Chinese report text into English by greedy longest-match lookup in a term table built from
 * the reference data. The constructor fills terms_ and longest_. translate walks the code points
 * in order: it passes ASCII through, maps full-width punctuation, and tries the longest known
 * term, then Chinese numerals. Anything still unknown is kept as written, and tidy then fixes
 * spacing and capitals. translate_report checks the request and translates the four SOAP sections.
 * For clinical reports it also writes an empty assessment or plan from the diagnosis context.
 */
#include "translation.h"

#include <cctype>

#include "base/try.hpp"
#include "request_fields.h"
#include "text.h"

namespace lgv::service {

using nlohmann::json;

namespace {

// Keys are single code points as text::code_points returns them. Values carry their own spacing,
// and tidy later trims any extra spaces.
const std::map<std::string, std::string>& punctuation() {
  static const std::map<std::string, std::string> p = {{"，", ", "}, {"。", ". "}, {"：", ": "}, {"；", "; "},
                                                       {"、", ", "}, {"（", " ("}, {"）", ") "}, {"！", "! "},
                                                       {"？", "? "}, {"“", "\""},  {"”", "\""},  {"《", "\""},
                                                       {"》", "\""}, {"～", "-"},  {"—", " - "}, {"　", " "}};
  return p;
}

// Chinese numerals up to 99 ("三", "十二", "两") as digits; 0 when `cps[i]` starts none.
int numeral_at(const std::vector<std::string>& cps, std::size_t i, std::size_t& used) {
  static const std::map<std::string, int> digits = {{"一", 1}, {"二", 2}, {"两", 2}, {"三", 3}, {"四", 4},
                                                    {"五", 5}, {"六", 6}, {"七", 7}, {"八", 8}, {"九", 9}};
  used = 0;
  int value = 0;
  auto digit = [&](std::size_t k) {
    auto it = k < cps.size() ? digits.find(cps[k]) : digits.end();
    return it == digits.end() ? 0 : it->second;
  };
  // Examples: 三十二 gives d=3, then 十, so the value is 32 and used is 3. 十二 gives 12 with used 2. 十
  // alone gives 10 with used 1. 三 not followed by 十 gives 3.
  if (int d = digit(i)) {
    if (i + 1 < cps.size() && cps[i + 1] == "十") {
      value = d * 10 + digit(i + 2);
      used = digit(i + 2) ? 3 : 2;
    } else {
      value = d;
      used = 1;
    }
  } else if (i < cps.size() && cps[i] == "十") {
    value = 10 + digit(i + 1);
    used = digit(i + 1) ? 2 : 1;
  }
  return value;
}

bool is_word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Joins pieces with single spaces where two words would otherwise touch, and tidies spaces
// around punctuation.
std::string tidy(const std::string& s) {
  // A space is dropped at the start, after another space, after a newline or after '('. A space
  // before closing punctuation or a newline is removed. For example, "Qi , Blood" becomes "Qi,
  // Blood".
  std::string out;
  for (char c : s) {
    if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n' || out.back() == '(')) continue;
    if ((c == ',' || c == '.' || c == ';' || c == ':' || c == ')' || c == '!' || c == '?') && !out.empty() &&
        out.back() == ' ')
      out.pop_back();
    if (c == '\n' && !out.empty() && out.back() == ' ') out.pop_back();
    out.push_back(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // Sentences begin with a capital letter.
  bool start = true;
  // A sentence starts at the beginning, after a newline, or after . ? or ! when a space follows.
  // Spaces, quotes and '(' do not end the wait, but any other character does. So in "3 cun" the
  // word stays in lower case.
  for (std::size_t i = 0; i < out.size(); ++i) {
    char c = out[i];
    if (start && std::isalpha(static_cast<unsigned char>(c))) {
      out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      start = false;
    } else if (c == '\n' || ((c == '.' || c == '?' || c == '!') && i + 1 < out.size() && out[i + 1] == ' ')) {
      start = true;
    } else if (c != ' ' && c != '"' && c != '(') {
      start = false;
    }
  }
  return out;
}

bool gloss_char(const std::string& cp) {
  return cp.size() == 1 && (std::isalpha(static_cast<unsigned char>(cp[0])) || cp[0] == ' ' || cp[0] == '-');
}

// Where the input goes on after a term translated as `en`: past an English gloss that says the
// same again, written after the term or in parentheses ("肾阳虚证 (Kidney Yang Deficiency)",
// "脏腑辨证 Zang-fu"), so the English does not say it twice.
std::size_t past_gloss(const std::vector<std::string>& cps, std::size_t i, const std::string& en) {
  std::size_t k = i;
  while (k < cps.size() && cps[k] == " ") ++k;
  bool parenthesised = k < cps.size() && (cps[k] == "(" || cps[k] == "（");
  std::size_t start = parenthesised ? k + 1 : k, end = start;
  std::string gloss;
  while (end < cps.size() && gloss_char(cps[end])) gloss += cps[end++];
  gloss = text::lower(text::trim(gloss));
  // If '(' is not closed right after the gloss letters, nothing is skipped.
  if (parenthesised && (end >= cps.size() || (cps[end] != ")" && cps[end] != "）"))) return i;
  std::string said = text::lower(en);
  // The gloss must be at least two characters and a case-insensitive prefix of the English that
  // ends at a word boundary. For example, with "Kidney Yang Deficiency", the gloss "kidney yang"
  // matches but "kidney ya" does not.
  bool same = gloss.size() >= 2 && said.starts_with(gloss) &&
              (gloss.size() == said.size() || !std::isalpha(static_cast<unsigned char>(said[gloss.size()])));
  if (!same) return i;
  if (parenthesised) return end + 1;
  // Only the gloss's own letters are skipped; the space before what follows stays.
  while (end > start && cps[end - 1] == " ") --end;
  return end;
}

// A missing or non-string value becomes empty text.
std::string opt_text(const json& o, const char* key) {
  return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
}

}  // namespace

// add keeps the first English seen for a Chinese key. So for the same name, patterns win over
// formulas, then herbs and their aliases, points, meridians and the glossary. Formulas are given
// as "pinyin (name_en)". longest_ limits the lookup window in translate.
Translator::Translator(const ReferenceData& ref) {
  auto add = [&](const std::string& cn, const std::string& en) {
    if (cn.empty() || en.empty() || terms_.count(cn)) return;
    terms_[cn] = en;
    longest_ = std::max(longest_, text::code_points(cn).size());
  };
  // Longer, more specific names first take precedence over general words only by length, so
  // the order of adding matters only for equal keys.
  for (const auto& p : ref.patterns) add(p.name_cn, p.name_en);
  for (const auto& f : ref.formulas)
    add(f.keys.name_cn, f.entry.value("pinyin", "") + " (" + f.entry.value("name_en", "") + ")");
  for (const auto& h : ref.herbs) {
    add(h.keys.name_cn, h.entry.value("pinyin", ""));
    for (const auto& a : h.keys.cn_aliases) add(a, h.entry.value("pinyin", ""));
  }
  for (const auto& a : ref.acupoints) add(a.keys.name_cn, a.entry.value("pinyin", ""));
  for (const auto& m : ref.meridians) add(m.name_cn, m.name_en);
  for (const auto& g : ref.glossary) add(g.cn, g.en);
}

std::string Translator::translate(const std::string& input) const {
  auto cps = text::code_points(input);
  std::string out;
  // A space goes in only when the word starts with a letter or digit and the output ends in one or
  // in a comma. This keeps adjacent terms from running together while punctuation keeps its own
  // spacing.
  auto emit_word = [&](const std::string& w) {
    if (!out.empty() && !w.empty() && is_word_char(w.front()) &&
        (is_word_char(out.back()) || out.back() == ','))
      out.push_back(' ');
    out += w;
  };
  for (std::size_t i = 0; i < cps.size();) {
    const std::string& cp = cps[i];
    if (cp.size() == 1) {  // ASCII passes through
      out += cp;
      ++i;
      continue;
    }
    if (auto p = punctuation().find(cp); p != punctuation().end()) {
      out += p->second;
      ++i;
      continue;
    }
    bool matched = false;
    // Window sizes run from longest_ down to one, so the longest term that starts here wins. For
    // example, if a 2-character term and a 4-character term both match, the 4-character one is
    // used.
    for (std::size_t len = std::min(longest_, cps.size() - i); len >= 1; --len) {
      std::string key;
      for (std::size_t k = 0; k < len; ++k) key += cps[i + k];
      auto it = terms_.find(key);
      if (it != terms_.end()) {
        emit_word(it->second);
        // The lookup continues past an English gloss that repeats the term.
        i = past_gloss(cps, i + len, it->second);
        matched = true;
        break;
      }
    }
    if (matched) continue;
    std::size_t used = 0;
    // Numerals are tried only when no term matched, so a glossary entry that contains a numeral
    // takes precedence.
    if (int n = numeral_at(cps, i, used); n > 0) {
      emit_word(std::to_string(n));
      i += used;
      continue;
    }
    out += cp;  // a character the glossary does not know stays as written
    ++i;
  }
  return tidy(out);
}

Result<json> Translator::translate_report(const json& body) const {
  auto type_it = body.find("report_type");
  if (type_it == body.end() || !type_it->is_string()) return fail(400, "report_type is required");
  std::string type = type_it->get<std::string>();
  if (type != "soap" && type != "clinical" && type != "superbill")
    return fail(400, "report_type must be \"soap\", \"clinical\" or \"superbill\"");
  auto payload_it = body.find("payload");
  if (payload_it == body.end() || !payload_it->is_object()) return fail(400, "payload must be an object");
  const json& payload = *payload_it;
  json english = json::object();
  std::size_t total = 0;
  // Each section is read without its own length limit; the combined limit below counts bytes
  // across all four sections.
  for (const char* key : {"soapS", "soapO", "soapA", "soapP"}) {
    LGV_ASSIGN_OR_RETURN(auto v, fields::text(payload, key, fields::kNoLimit, std::string("payload.") + key));
    total += v.size();
    english[key] = translate(v);
  }
  if (total > 200000) return fail(400, "The report is too long to translate");
  // For the clinical report an empty assessment or plan is written from the diagnosis context.
  if (type == "clinical" && payload.contains("diagnosisContext") && payload["diagnosisContext"].is_object()) {
    const json& ctx = payload["diagnosisContext"];
    // Each pattern object becomes one line, "pattern (framework): explanation", with each part
    // translated on its own; missing fields become empty text.
    if (english["soapA"].get<std::string>().empty() && ctx.contains("patterns") &&
        ctx["patterns"].is_array()) {
      std::vector<std::string> lines;
      for (const auto& p : ctx["patterns"])
        if (p.is_object())
          lines.push_back(translate(opt_text(p, "pattern")) + " (" + translate(opt_text(p, "framework")) +
                          "): " + translate(opt_text(p, "explanation")));
      english["soapA"] = text::join(lines, "\n");
    }
    // Acupoint lines come before herbal lines. A point's code is not translated, and its
    // parentheses are left out when it is empty. If the context holds neither list, the plan stays
    // empty.
    if (english["soapP"].get<std::string>().empty()) {
      std::vector<std::string> lines;
      if (ctx.contains("acupoints") && ctx["acupoints"].is_array())
        for (const auto& a : ctx["acupoints"])
          if (a.is_object())
            lines.push_back("Acupuncture " + translate(opt_text(a, "name")) +
                            (opt_text(a, "code").empty() ? "" : " (" + opt_text(a, "code") + ")") + ": " +
                            translate(opt_text(a, "indication")));
      if (ctx.contains("herbal") && ctx["herbal"].is_array())
        for (const auto& h : ctx["herbal"])
          if (h.is_object())
            lines.push_back("Herbal formula " + translate(opt_text(h, "formula")) + ": " +
                            translate(opt_text(h, "herbs")));
      english["soapP"] = text::join(lines, "\n");
    }
  }
  return json{{"report_type", type}, {"english", english}};
}

}  // namespace lgv::service
