// Compact JSON of the output records: keys in the record's field order, every field written,
// an absent value as null.
#pragma once

#include <string>

#include "db/records.hpp"
#include "lib/claim_file.hpp"

namespace lgv {

void to_json(std::string& out, const db::Patient& r);
void to_json(std::string& out, const db::Visit& r);
void to_json(std::string& out, const db::TreatmentPlan& r);
void to_json(std::string& out, const db::PlanSession& r);
void to_json(std::string& out, const db::ScheduledSession& r);
void to_json(std::string& out, const db::ClinicProfile& r);
void to_json(std::string& out, const ClaimFile& r);

}  // namespace lgv
