// Decoding of the seven `data` records from a call's arguments.
//
// A record comes as a JSON object keyed by field (walked in ascending byte order of its keys,
// unknown keys skipped, required fields tested after the walk in declared order) or as a JSON
// array holding every field in declared order. The first fault found ends decoding.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "db/records.hpp"
#include "lib/command_args.hpp"

namespace lgv {

// One of: db::PatientCreate, db::PatientUpdate, db::VisitCreate, db::VisitBillingUpdate,
// db::TreatmentPlanCreate, db::TreatmentPlanUpdate, db::ClinicProfileUpdate.
template <class Record>
Decoded<Record> decode_record(const nlohmann::json& value);  // the bare reason on failure

// Looks `key` up in the arguments and decodes it; the rejection text on failure.
template <class Record>
Decoded<Record> decode_record_arg(const CommandArgs& args, std::string_view cmd, std::string_view key);

}  // namespace lgv
