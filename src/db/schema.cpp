/*
 * Creates the record store's tables and indexes and brings an existing file forward by version
 * steps. SCHEMA_SQL uses IF NOT EXISTS throughout, so it can be replayed on a file that already
 * has the tables. migrate then reads the file's user_version once and runs each later step's batch
 * in array order. The steps alter tables that SCHEMA_SQL creates, so those tables must exist
 * before migrate runs.
 */
#include "db/schema.hpp"

#include <array>

#include "db/statement.hpp"

namespace lgv::db {

const char* const SCHEMA_SQL = R"sql(
CREATE TABLE IF NOT EXISTS patients (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    dob TEXT,
    gender TEXT,
    constitution TEXT,
    allergies TEXT,
    notes TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE IF NOT EXISTS visits (
    id TEXT PRIMARY KEY,
    patient_id TEXT NOT NULL REFERENCES patients(id),
    date TEXT NOT NULL,
    time TEXT,
    duration_min INTEGER,
    chief_complaint TEXT,
    symptoms TEXT,
    tongue TEXT,
    pulse TEXT,
    diagnosis TEXT,
    treatment_plan TEXT,
    notes TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE IF NOT EXISTS treatment_plans (
    id TEXT PRIMARY KEY,
    patient_id TEXT NOT NULL REFERENCES patients(id),
    created_visit_id TEXT NOT NULL REFERENCES visits(id),
    started_on TEXT NOT NULL,
    ends_on TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'active',
    formula_json TEXT,
    acupoints_json TEXT,
    acupuncture_cadence INTEGER NOT NULL DEFAULT 2,
    herb_cadence_days INTEGER NOT NULL DEFAULT 7,
    notes TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE IF NOT EXISTS plan_sessions (
    id TEXT PRIMARY KEY,
    plan_id TEXT NOT NULL REFERENCES treatment_plans(id),
    patient_id TEXT NOT NULL REFERENCES patients(id),
    kind TEXT NOT NULL,
    scheduled_date TEXT NOT NULL,
    scheduled_time TEXT,
    duration_min INTEGER,
    completed_at TEXT,
    notes TEXT
);

CREATE INDEX IF NOT EXISTS idx_visits_patient_id ON visits(patient_id);
CREATE INDEX IF NOT EXISTS idx_plans_patient_id ON treatment_plans(patient_id);
CREATE INDEX IF NOT EXISTS idx_plans_status ON treatment_plans(status);
CREATE INDEX IF NOT EXISTS idx_sessions_plan_id ON plan_sessions(plan_id);
CREATE INDEX IF NOT EXISTS idx_sessions_date ON plan_sessions(scheduled_date);
CREATE INDEX IF NOT EXISTS idx_sessions_patient_id ON plan_sessions(patient_id);

CREATE TABLE IF NOT EXISTS clinic_profile (
    id TEXT PRIMARY KEY DEFAULT 'default',
    clinic_name TEXT,
    clinic_address TEXT,
    clinic_phone TEXT,
    clinic_fax TEXT,
    provider_name TEXT,
    provider_credentials TEXT,
    npi_number TEXT,
    state_license TEXT,
    tax_id TEXT,
    default_cpt_codes TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

PRAGMA foreign_keys = ON;
)sql";

namespace {

// Each batch ends by setting user_version to this number, which is what makes the next start skip
// it.
struct MigrationStep {
  int version;  // runs when the file's version is below this
  const char* sql;
};

// Each step is a plain batch; only the version number decides whether it runs.
constexpr std::array<MigrationStep, 6> kSteps{{
    {1, "PRAGMA user_version = 1"},
    {2,
     "ALTER TABLE patients ADD COLUMN insurance_id TEXT;\n"
     "ALTER TABLE patients ADD COLUMN insurance_policy TEXT;\n"
     "ALTER TABLE patients ADD COLUMN insurance_group TEXT;\n"
     "ALTER TABLE visits ADD COLUMN pain_scale_pre INTEGER;\n"
     "ALTER TABLE visits ADD COLUMN pain_scale_post INTEGER;\n"
     "ALTER TABLE visits ADD COLUMN treatment_start TEXT;\n"
     "ALTER TABLE visits ADD COLUMN treatment_end TEXT;\n"
     "ALTER TABLE visits ADD COLUMN icd10_codes TEXT;\n"
     "ALTER TABLE visits ADD COLUMN cpt_codes TEXT;\n"
     "ALTER TABLE visits ADD COLUMN insurer_id TEXT;\n"
     "ALTER TABLE visits ADD COLUMN report_draft TEXT;\n"
     "PRAGMA user_version = 2;"},
    {3,
     "ALTER TABLE patients ADD COLUMN insurance_plan_id TEXT;\n"
     "ALTER TABLE visits ADD COLUMN insurance_plan_id TEXT;\n"
     "PRAGMA user_version = 3;"},
    {4,
     "ALTER TABLE patients ADD COLUMN phone TEXT;\n"
     "ALTER TABLE patients ADD COLUMN email TEXT;\n"
     "ALTER TABLE patients ADD COLUMN address TEXT;\n"
     "ALTER TABLE patients ADD COLUMN medical_history TEXT;\n"
     "ALTER TABLE patients ADD COLUMN emergency_contact TEXT;\n"
     "ALTER TABLE patients ADD COLUMN insurance_card_front TEXT;\n"
     "ALTER TABLE patients ADD COLUMN insurance_card_back TEXT;\n"
     "PRAGMA user_version = 4;"},
    {5,
     "ALTER TABLE visits ADD COLUMN report_draft_en TEXT;\n"
     "PRAGMA user_version = 5;"},
    {6,
     "ALTER TABLE patients ADD COLUMN first_name TEXT;\n"
     "ALTER TABLE patients ADD COLUMN last_name TEXT;\n"
     "ALTER TABLE clinic_profile ADD COLUMN clinic_address_street TEXT;\n"
     "ALTER TABLE clinic_profile ADD COLUMN clinic_address_city TEXT;\n"
     "ALTER TABLE clinic_profile ADD COLUMN clinic_address_state TEXT;\n"
     "ALTER TABLE clinic_profile ADD COLUMN clinic_address_zip TEXT;\n"
     "ALTER TABLE clinic_profile ADD COLUMN provider_first_name TEXT;\n"
     "ALTER TABLE clinic_profile ADD COLUMN provider_last_name TEXT;\n"
     "ALTER TABLE clinic_profile ADD COLUMN oa_submitter_id TEXT;\n"
     "PRAGMA user_version = 6;"},
}};

Result<int> user_version(sqlite3* conn) {
  auto stmt = detail::Statement::prepare(conn, "PRAGMA user_version");
  if (!stmt) return std::unexpected(std::move(stmt.error()));
  auto row = stmt->step();
  if (!row) return std::unexpected(std::move(row.error()));
  if (!*row) return std::unexpected(DbError::no_rows());
  return stmt->int32(0);
}

}  // namespace

Result<void> migrate(sqlite3* conn) {
  auto version = user_version(conn);
  if (!version) return std::unexpected(std::move(version.error()));
  for (const auto& step : kSteps) {
    if (*version < step.version) {
      if (auto done = detail::exec_batch(conn, step.sql); !done) return done;
    }
  }
  return {};
}

}  // namespace lgv::db
