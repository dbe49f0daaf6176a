/*
 * Answers insurer and plan lookups from the loaded ReferenceData as JSON, copying stored entries
 * and adding plan details; a lookup that misses fails with 404.
 */
#include "insurers.h"

#include "text.h"

namespace lgv::service::insurers {

using nlohmann::json;

namespace {
// Linear scan for the first insurer with that exact id; the pointer points into ref.insurers, so
// it is valid only while ref is.
const Insurer* find(const ReferenceData& ref, const std::string& id) {
  for (const auto& i : ref.insurers)
    if (i.id == id) return &i;
  return nullptr;
}
}  // namespace

// The country match is case-insensitive after trimming, and a blank country lists every insurer;
// each entry gains a plan_count instead of the plans themselves.
json list(const ReferenceData& ref, const std::string& country) {
  json out = json::array();
  std::string want = text::lower(text::trim(country));
  for (const auto& i : ref.insurers) {
    if (!want.empty() && text::lower(i.country) != want) continue;
    json e = i.entry;
    e["plan_count"] = i.plans.size();
    out.push_back(std::move(e));
  }
  return out;
}

Result<json> get(const ReferenceData& ref, const std::string& id) {
  const Insurer* i = find(ref, id);
  if (!i) return fail(404, "Insurer not found");
  json e = i->entry;
  e["plans"] = i->plans;
  return e;
}

Result<json> plans(const ReferenceData& ref, const std::string& insurer_id) {
  const Insurer* i = find(ref, insurer_id);
  if (!i) return fail(404, "Insurer not found");
  return json(i->plans);
}

// plan_index gives the position of the insurer holding a plan id; that insurer's plans are then
// scanned for the matching "id", and a miss in either step gives the same 404.
Result<json> plan(const ReferenceData& ref, const std::string& plan_id) {
  auto it = ref.plan_index.find(plan_id);
  if (it == ref.plan_index.end()) return fail(404, "Insurance plan not found");
  for (const auto& p : ref.insurers[it->second].plans)
    if (p.value("id", "") == plan_id) return p;
  return fail(404, "Insurance plan not found");
}

}  // namespace lgv::service::insurers
