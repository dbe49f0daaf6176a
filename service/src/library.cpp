/*
 * Searches the reference data for the library endpoints and returns the stored JSON entries of
 * matching records. Name searches go through match_rank, which scores a query against a record's
 * NameKeys, and ranked, which filters records with a caller's predicate and orders the rest by
 * that score. herbs and acupoints first turn a meridian text into a code to filter on. classics
 * scores passages with its own fractional measure instead of match_rank.
 */
#include "library.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/try.hpp"
#include "request_fields.h"
#include "text.h"

namespace lgv::service::library {

using nlohmann::json;

namespace {

// Upper bound handed to fields::within for the trimmed search text of every query endpoint.
constexpr std::size_t kMaxQuery = 200;

// Joins two ranks where a negative value means no match: a negative side yields the other,
// otherwise the lower rank wins, so better(-1, 2) is 2 and better(1, 2) is 1.
int better(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

// An empty field or query never matches. The test is case-sensitive, so callers pass the lowered
// query for keys that loading stored lowered.
int rank_text(const std::string& field, const std::string& q) {
  if (field.empty() || q.empty()) return -1;
  if (field == q) return 0;
  if (field.starts_with(q)) return 1;
  if (text::contains(field, q)) return 2;
  return -1;
}

template <class Record>
std::vector<const Record*> ranked(const std::vector<Record>& all, const std::string& q,
                                  const std::function<bool(const Record&)>& keep) {
  std::vector<std::pair<int, const Record*>> hits;
  for (const auto& r : all) {
    if (!keep(r)) continue;
    // An empty query gives every kept record rank 0, which lists all of them.
    int rank = q.empty() ? 0 : match_rank(r.keys, q);
    if (rank >= 0) hits.emplace_back(rank, &r);
  }
  // Stable, so records of equal rank keep the order they have in the data files.
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Record*> out;
  for (const auto& h : hits) out.push_back(h.second);
  return out;
}

Result<std::string> clean_query(const std::string& q) {
  return fields::within(text::trim(q), kMaxQuery, "Search text");
}

}  // namespace

int match_rank(const NameKeys& k, const std::string& query) {
  std::string q = text::trim(query);
  if (q.empty()) return -1;
  std::string low = text::lower(q);
  std::string folded = text::fold(q);
  int r = -1;
  r = better(r, rank_text(k.name_cn, q));
  for (const auto& a : k.cn_aliases) r = better(r, rank_text(a, q));
  r = better(r, rank_text(k.name_en, low));
  r = better(r, rank_text(k.code, low));
  r = better(r, rank_text(k.latin, low));
  for (const auto& a : k.en_aliases) r = better(r, rank_text(a, low));
  // A folded query shorter than two bytes is not tried on pinyin, where one letter would
  // prefix-match every pinyin beginning with it.
  if (folded.size() >= 2) r = better(r, rank_text(k.pinyin, folded));
  if (r >= 0) return r;
  // The query holds the whole name: "补中益气汤加减", "Huang Qi (黄芪)", "ST36 Zusanli".
  if (!k.name_cn.empty() && text::contains(q, k.name_cn)) return 3;
  for (const auto& a : k.cn_aliases)
    if (text::contains(q, a)) return 3;
  // The length floors keep an English name under four bytes or a pinyin under five from being
  // found inside a longer query.
  if (k.name_en.size() >= 4 && text::contains_word(low, k.name_en)) return 3;
  if (!k.code.empty() && text::contains_word(low, k.code)) return 3;
  if (k.pinyin.size() >= 5 && text::contains(folded, k.pinyin)) return 3;
  return -1;
}

Result<json> herbs(const ReferenceData& ref, const std::string& q_raw, const std::string& meridian) {
  LGV_ASSIGN_OR_RETURN(auto q, clean_query(q_raw));
  std::string code;
  // A blank meridian means no filter; a meridian text that find_meridian cannot resolve yields an
  // empty list rather than an error.
  if (!text::trim(meridian).empty()) {
    const Meridian* m = ref.find_meridian(meridian);
    if (!m) return json::array();
    code = m->code;
  }
  json out = json::array();
  for (const Herb* h : ranked<Herb>(ref.herbs, q, [&](const Herb& h) {
         return code.empty() || std::find(h.meridians.begin(), h.meridians.end(), code) != h.meridians.end();
       }))
    out.push_back(h->entry);
  return out;
}

Result<json> formulas(const ReferenceData& ref, const std::string& q_raw) {
  LGV_ASSIGN_OR_RETURN(auto q, clean_query(q_raw));
  json out = json::array();
  for (const Formula* f : ranked<Formula>(ref.formulas, q, [](const Formula&) { return true; }))
    out.push_back(f->entry);
  return out;
}

Result<json> acupoints(const ReferenceData& ref, const std::string& q_raw, const std::string& meridian) {
  LGV_ASSIGN_OR_RETURN(auto q, clean_query(q_raw));
  std::string code;
  if (!text::trim(meridian).empty()) {
    std::string m = text::trim(meridian);
    // These spellings map to EX, the meridian_code that loading gives every point whose code
    // begins "EX-", and are checked before find_meridian.
    if (m == "经外奇穴" || text::lower(m) == "extra points" || text::lower(m) == "ex") {
      code = "EX";
    } else {
      const Meridian* found = ref.find_meridian(m);
      if (!found) return json::array();
      code = found->code;
    }
  }
  json out = json::array();
  for (const Acupoint* a : ranked<Acupoint>(
           ref.acupoints, q, [&](const Acupoint& a) { return code.empty() || a.meridian_code == code; }))
    out.push_back(a->entry);
  return out;
}

json meridians(const ReferenceData& ref) {
  json out = json::array();
  for (const auto& m : ref.meridians) out.push_back(m.label);
  return out;
}

const Formula* best_formula(const ReferenceData& ref, const std::string& name) {
  auto hits = ranked<Formula>(ref.formulas, text::trim(name), [](const Formula&) { return true; });
  // Checked after ranking because ranked lists every formula for an empty query; a blank name must
  // yield null instead.
  if (text::trim(name).empty() || hits.empty()) return nullptr;
  // Prefer a base formula whose Chinese name begins the given name ("小柴胡汤加减").
  for (const Formula* f : hits)
    if (text::trim(name).starts_with(f->keys.name_cn)) return f;
  // Reached when no hit's Chinese name begins the text; the loop above walks hits in rank order,
  // so the best-ranked prefix match is the one taken.
  return hits.front();
}

Result<json> classics(const ReferenceData& ref, const std::string& q_raw, const std::string& limit_text) {
  LGV_ASSIGN_OR_RETURN(auto q, clean_query(q_raw));
  int limit = 10;
  if (!limit_text.empty()) {
    char* end = nullptr;
    long v = std::strtol(limit_text.c_str(), &end, 10);
    // strtol must consume the whole text, so "10x" is rejected, as is any value outside 1 to 100.
    if (*end != '\0' || v < 1 || v > 100) return fail(400, "limit must be a whole number from 1 to 100");
    limit = static_cast<int>(v);
  }
  struct Hit {
    double score;
    const Classic* c;
  };
  std::vector<Hit> hits;
  auto pieces = text::cjk_pieces(q);
  auto words = text::words(q);
  for (const auto& c : ref.classics) {
    if (q.empty()) {
      hits.push_back({0.0, &c});
      continue;
    }
    // Each part of the query found in the passage, its reading or its keywords adds to the score;
    // a keyword met whole counts double.
    double found = 0, total = 0;
    for (const auto& p : pieces) {
      total += 1;
      if (text::contains(c.text_cn, p)) found += 1;
    }
    for (const auto& w : words) {
      total += 1;
      if (text::contains(c.text_en, w)) found += 1;
    }
    double bonus = 0;
    std::string low = text::lower(q);
    for (const auto& k : c.keywords) {
      std::string kl = text::lower(k);
      if (kl.size() >= 2 && (text::contains(low, kl) || text::contains(kl, low))) bonus += 0.15;
    }
    // A query with neither CJK pieces nor words matches nothing.
    if (total == 0) continue;
    // Example: two of three query parts found gives 2/3 × 0.85 ≈ 0.567, and two keyword hits add
    // the capped 0.3, for 0.867. Keywords alone never admit a passage, since the next line drops
    // any with no part found.
    double score = std::min(1.0, found / total * 0.85 + std::min(bonus, 0.3));
    if (found == 0) continue;
    hits.push_back({std::round(score * 1000) / 1000, &c});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.score > b.score; });
  json out = json::array();
  for (const auto& h : hits) {
    // The limit applies after sorting, so it keeps the best-scored passages; for an empty query
    // these are the first ones in data order.
    if (static_cast<int>(out.size()) >= limit) break;
    json e = h.c->entry;
    e["relevance_score"] = h.score;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace lgv::service::library
