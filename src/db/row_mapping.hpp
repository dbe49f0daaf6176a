// One result row into one record, reading columns by position in field order. Private to the
// record store.
#pragma once

#include "db/records.hpp"
#include "db/statement.hpp"

namespace lgv::db::detail {

Result<Patient> row_to_patient(const Statement& row);
Result<Visit> row_to_visit(const Statement& row);
Result<TreatmentPlan> row_to_plan(const Statement& row);
Result<PlanSession> row_to_session(const Statement& row);
Result<ScheduledSession> row_to_scheduled_session(const Statement& row);
Result<ClinicProfile> row_to_clinic_profile(const Statement& row);

}  // namespace lgv::db::detail
