// The statements made from the field tables, pinned to the exact text the store has always sent.
#include <gtest/gtest.h>

#include "db/record_sql.hpp"

namespace lgv::db {
namespace {

using namespace detail;

// Checks the SQL text built from each record type's field table against fixed strings, and checks
// that fields are copied between two record types by matching name. Each case pairs a generated
// statement or list with the exact text expected. The helpers take a starting parameter number,
// literal overrides for some columns and a set of skipped columns, so these strings fix the
// placeholder numbering as well as the column order.
TEST(RecordSql, ListsFromTheFieldTablesKeepTheirText) {
  struct Case {
    const char* name;
    std::string made;
    const char* expected;
  };
  // A literal override such as status = 'active' takes the place of a placeholder without using a
  // number, so formula_json gets ?6 rather than ?7. Columns named in the third argument, as in the
  // refill insert, are dropped from both lists, and the remaining placeholders renumber up to ?4.
  const Case cases[] = {
      {"patient insert", insert_sql<Patient>("patients"),
       "INSERT INTO patients (id, name, first_name, last_name, dob, gender, constitution, allergies, notes, "
       "insurance_id, insurance_policy, insurance_group, insurance_plan_id, phone, email, address, "
       "medical_history, emergency_contact, insurance_card_front, insurance_card_back, created_at) VALUES "
       "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21)"},
      {"plan insert", insert_sql<TreatmentPlan>("treatment_plans", {{"status", "'active'"}}),
       "INSERT INTO treatment_plans (id, patient_id, created_visit_id, started_on, ends_on, status, "
       "formula_json, acupoints_json, acupuncture_cadence, herb_cadence_days, notes, created_at) VALUES (?1, "
       "?2, ?3, ?4, ?5, 'active', ?6, ?7, ?8, ?9, ?10, ?11)"},
      {"refill insert",
       insert_sql<PlanSession>("plan_sessions", {{"kind", "'herb_refill'"}},
                               {"scheduled_time", "duration_min", "completed_at", "notes"}),
       "INSERT INTO plan_sessions (id, plan_id, patient_id, kind, scheduled_date) VALUES (?1, ?2, ?3, "
       "'herb_refill', ?4)"},
      {"scheduled session columns", column_list<ScheduledSession>(),
       "s.id, s.plan_id, s.patient_id, p.name, s.kind, s.scheduled_date, s.scheduled_time, s.duration_min, "
       "s.completed_at, s.notes"},
      {"visit create columns", column_list<VisitCreate>(),
       "patient_id, date, time, duration_min, chief_complaint, symptoms, tongue, pulse, notes, "
       "pain_scale_pre, "
       "insurer_id, insurance_plan_id"},
      {"clinic profile upsert", assignment_list<ClinicProfile>(1, {"id"}),
       "clinic_name = ?1, clinic_address = ?2, clinic_address_street = ?3, clinic_address_city = ?4, "
       "clinic_address_state = ?5, clinic_address_zip = ?6, clinic_phone = ?7, clinic_fax = ?8, "
       "provider_name "
       "= ?9, provider_first_name = ?10, provider_last_name = ?11, provider_credentials = ?12, npi_number = "
       "?13, state_license = ?14, tax_id = ?15, oa_submitter_id = ?16, default_cpt_codes = ?17, updated_at = "
       "?18"},
      {"billing update", keep_absent_list<VisitBillingUpdate>(1),
       "pain_scale_pre = COALESCE(?1, pain_scale_pre), pain_scale_post = COALESCE(?2, pain_scale_post), "
       "treatment_start = COALESCE(?3, treatment_start), treatment_end = COALESCE(?4, treatment_end), "
       "icd10_codes = COALESCE(?5, icd10_codes), cpt_codes = COALESCE(?6, cpt_codes), insurer_id = "
       "COALESCE(?7, insurer_id), insurance_plan_id = COALESCE(?8, insurance_plan_id), report_draft = "
       "COALESCE(?9, report_draft), report_draft_en = COALESCE(?10, report_draft_en)"},
  };
  // EXPECT_EQ keeps going after a mismatch and tags it with the case name, so one wrong statement
  // does not hide the others.
  for (const auto& c : cases) EXPECT_EQ(c.made, c.expected) << c.name;
}

TEST(RecordSql, SameNamedFieldsAreCopied) {
  VisitCreate in{.patient_id = "p1", .date = "2024-05-01", .time = "09:30", .duration_min = 45};
  in.pain_scale_pre = 6;
  in.insurer_id = "ins";
  Visit v;
  v.diagnosis = "kept";
  // Only fields whose names exist in both types are written into the target. diagnosis is not a
  // VisitCreate field, so it keeps the value set just before the copy.
  copy_same_named(in, v);
  EXPECT_EQ(v.patient_id, "p1");
  EXPECT_EQ(v.time, "09:30");
  EXPECT_EQ(v.duration_min, 45);
  EXPECT_EQ(v.pain_scale_pre, 6);
  EXPECT_EQ(v.insurer_id, "ins");
  EXPECT_EQ(v.diagnosis, "kept");  // not a field of the input
  // pain_scale_post is not among VisitCreate's columns either, so it keeps Visit's default of
  // empty.
  EXPECT_EQ(v.pain_scale_post, std::nullopt);
}

}  // namespace
}  // namespace lgv::db
