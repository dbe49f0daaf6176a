// Compact JSON of the output records: keys in the record's field order, every field written,
// an absent value as null.
#pragma once

#include <string>

#include "db/records.hpp"
#include "db/row_view.hpp"
#include "lib/claim_file.hpp"
#include "lib/list_columns.hpp"

namespace lgv {

void to_json(std::string& out, const db::Patient& r);
void to_json(std::string& out, const db::Visit& r);
void to_json(std::string& out, const db::TreatmentPlan& r);
void to_json(std::string& out, const db::PlanSession& r);
void to_json(std::string& out, const db::ScheduledSession& r);
void to_json(std::string& out, const db::ClinicProfile& r);
void to_json(std::string& out, const ClaimFile& r);

// The same JSON for one result row holding the record's columns in field order, written straight
// from the statement; fails with the row mapping's message for a column it cannot take. R is one of
// db::Patient, db::Visit, db::TreatmentPlan, db::PlanSession, db::ScheduledSession.
template <class R>
db::Result<void> write_row_json(std::string& out, const db::RowView& row);

// The same row's values, one cell each, into a table of R's field names; `scratch` is working room.
template <class R>
db::Result<void> write_row_cells(ListColumns& table, const db::RowView& row, std::string& scratch);

// R's field names in order, the keys of its JSON objects.
template <class R>
std::vector<std::string_view> field_names();

}  // namespace lgv
