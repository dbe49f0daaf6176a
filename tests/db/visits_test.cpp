// Visit operations.
#include "fixture.hpp"

namespace lgv::db {
namespace {

using test::DbTest;
using test::RawDb;

class Visits : public DbTest {};

// create_visit stores what it is given without validating it: a non-date string and a negative
// pain score both go through. Columns that VisitCreate cannot set come back empty.
TEST_F(Visits, CreateAnswersNullForColumnsItDoesNotWrite) {
  const std::string patient = add_patient();
  VisitCreate in{.patient_id = patient,
                 .date = "not a date",
                 .time = "10:30",
                 .duration_min = 45,
                 .chief_complaint = "headache",
                 .symptoms = "{\"a\":1}",
                 .tongue = "pale",
                 .pulse = "wiry",
                 .notes = "",
                 .pain_scale_pre = -3,
                 .insurer_id = "ins",
                 .insurance_plan_id = "plan"};
  auto created = store().create_visit(in);
  ASSERT_TRUE(created.has_value()) << created.error().message;
  EXPECT_EQ(created->date, "not a date");
  EXPECT_EQ(created->duration_min, 45);
  EXPECT_EQ(created->pain_scale_pre, -3);
  // These text columns, like pain_scale_post, are never written by create_visit.
  for (const OptText* none :
       {&created->diagnosis, &created->treatment_plan, &created->treatment_start, &created->treatment_end,
        &created->icd10_codes, &created->cpt_codes, &created->report_draft, &created->report_draft_en}) {
    EXPECT_FALSE(none->has_value());
  }
  EXPECT_FALSE(created->pain_scale_post.has_value());
  // get_visit answers an expected holding an optional; value() unwraps the optional. Equality with
  // the create answer shows that create returns exactly the stored row.
  EXPECT_EQ(store().get_visit(created->id)->value(), *created);
}

// The visit added second carries the earlier visit date, yet it is listed first. So the list runs
// from newest creation to oldest, ignoring the date column.
TEST_F(Visits, ListIsByCreationTimeNotVisitDate) {
  const std::string patient = add_patient();
  const std::string older = add_visit(patient, "2024-05-01");
  const std::string newer = add_visit(patient, "2023-01-01");
  auto list = store().list_visits(patient);
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].id, newer);
  EXPECT_EQ((*list)[1].id, older);
  // An unknown patient gives an empty list, and an unknown visit gives success with an empty
  // optional, not an error.
  EXPECT_TRUE(store().list_visits("nobody")->empty());
  EXPECT_FALSE(store().get_visit("nobody")->has_value());
}

// The database's foreign-key message is passed through unchanged. The count of zero shows that no
// partial row is left behind.
TEST_F(Visits, UnknownPatientIsAForeignKeyFailure) {
  auto created = store().create_visit({.patient_id = "nobody", .date = "2024-01-01"});
  ASSERT_FALSE(created.has_value());
  EXPECT_EQ(created.error().message, "FOREIGN KEY constraint failed");
  RawDb raw(file());
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM visits"), "0");
}

// Diagnosis and snapshot text are neither parsed nor reformatted: the spacing and the JSON null
// come back byte for byte. An unknown visit answers false rather than an error.
TEST_F(Visits, DiagnosisAndSnapshotAreStoredAsReceived) {
  const std::string visit = add_visit(add_patient());
  const std::string diagnosis = "{\"patterns\":[\"Liver Qi stagnation\"], \"x\": null }";
  EXPECT_EQ(store().save_diagnosis_to_visit(visit, diagnosis).value(), true);
  EXPECT_EQ(store().save_treatment_plan_snapshot(visit, "  raw text ").value(), true);
  const Visit v = store().get_visit(visit)->value();
  EXPECT_EQ(v.diagnosis, diagnosis);
  EXPECT_EQ(v.treatment_plan, "  raw text ");
  EXPECT_EQ(store().save_diagnosis_to_visit("nobody", "{}").value(), false);
  EXPECT_EQ(store().save_treatment_plan_snapshot("nobody", "{}").value(), false);
}

// update_visit_billing is a partial update. Absent fields keep their stored values, while an empty
// string counts as a value.
TEST_F(Visits, BillingUpdateKeepsAbsentColumns) {
  const std::string visit = add_visit(add_patient());
  const VisitBillingUpdate full{.pain_scale_pre = 7,
                                .pain_scale_post = 3,
                                .treatment_start = "10:00",
                                .treatment_end = "10:45",
                                .icd10_codes = "[\"M54.5\"]",
                                .cpt_codes = "[\"97810\"]",
                                .insurer_id = "ins",
                                .insurance_plan_id = "pl",
                                .report_draft = "zh",
                                .report_draft_en = "en"};
  EXPECT_EQ(store().update_visit_billing(visit, full).value(), true);

  // Only cpt_codes is set here. The asserts that follow check that the other values written by the
  // full update survive.
  EXPECT_EQ(store().update_visit_billing(visit, {.cpt_codes = "[\"97813\"]"}).value(), true);
  Visit v = store().get_visit(visit)->value();
  EXPECT_EQ(v.cpt_codes, "[\"97813\"]");
  EXPECT_EQ(v.pain_scale_pre, 7);
  EXPECT_EQ(v.pain_scale_post, 3);
  EXPECT_EQ(v.report_draft_en, "en");

  // The empty string overwrites "zh" rather than being read as absent.
  EXPECT_EQ(store().update_visit_billing(visit, {.report_draft = ""}).value(), true);
  EXPECT_EQ(store().get_visit(visit)->value().report_draft, "");

  const Visit before = store().get_visit(visit)->value();
  // Answers true because the visit exists, even though no column changes.
  EXPECT_EQ(store().update_visit_billing(visit, {}).value(), true);  // changes nothing
  EXPECT_EQ(store().get_visit(visit)->value(), before);
  // An unknown visit answers false even when the update carries every field.
  EXPECT_EQ(store().update_visit_billing("nobody", full).value(), false);
}

// The second visit is named by the plan as created_visit_id, so deleting it fails on the foreign
// key and the visit remains. Deleting an already-deleted visit answers false.
TEST_F(Visits, DeleteOnlyTheVisitAndNotOneAPlanNames) {
  const std::string patient = add_patient();
  const std::string plain = add_visit(patient);
  const std::string planned = add_visit(patient);
  ASSERT_TRUE(store().create_treatment_plan({.patient_id = patient,
                                             .created_visit_id = planned,
                                             .started_on = "2024-01-01",
                                             .weeks = 1,
                                             .acupuncture_cadence = 1,
                                             .herb_cadence_days = 7}));
  EXPECT_EQ(store().delete_visit(plain).value(), true);
  EXPECT_EQ(store().delete_visit(plain).value(), false);
  auto blocked = store().delete_visit(planned);
  ASSERT_FALSE(blocked.has_value());
  EXPECT_EQ(blocked.error().message, "FOREIGN KEY constraint failed");
  EXPECT_TRUE(store().get_visit(planned)->has_value());
}

}  // namespace
}  // namespace lgv::db
