#include <mutex>

#include "db/database.hpp"
#include "db/ids.hpp"
#include "db/query.hpp"
#include "db/row_mapping.hpp"

namespace lgv::db {
namespace {

using detail::Statement;

constexpr std::string_view kVisitSelect =
    "SELECT id, patient_id, date, time, duration_min, chief_complaint, symptoms, tongue, pulse, "
    "diagnosis, treatment_plan, notes, pain_scale_pre, pain_scale_post, treatment_start, "
    "treatment_end, icd10_codes, cpt_codes, insurer_id, insurance_plan_id, report_draft, "
    "report_draft_en, created_at FROM visits";

std::string visit_query(std::string_view tail) {
  std::string sql(kVisitSelect);
  sql += tail;
  return sql;
}

}  // namespace

Result<std::vector<Visit>> Database::list_visits(const std::string& patient_id) {
  std::lock_guard lock(mutex_);
  auto stmt = Statement::prepare(conn_, visit_query(" WHERE patient_id = ?1 ORDER BY created_at DESC"));
  if (!stmt) return std::unexpected(std::move(stmt.error()));
  LGV_TRY(detail::bind_all(*stmt, patient_id));
  return detail::collect(*stmt, detail::row_to_visit);
}

Result<std::optional<Visit>> Database::get_visit(const std::string& id) {
  std::lock_guard lock(mutex_);
  auto stmt = Statement::prepare(conn_, visit_query(" WHERE id = ?1"));
  if (!stmt) return std::unexpected(std::move(stmt.error()));
  LGV_TRY(detail::bind_all(*stmt, id));
  return detail::first_row(*stmt, detail::row_to_visit);
}

Result<Visit> Database::create_visit(const VisitCreate& in) {
  Visit v;
  v.id = new_record_id();
  v.patient_id = in.patient_id;
  v.date = in.date;
  v.time = in.time;
  v.duration_min = in.duration_min;
  v.chief_complaint = in.chief_complaint;
  v.symptoms = in.symptoms;
  v.tongue = in.tongue;
  v.pulse = in.pulse;
  v.notes = in.notes;
  v.pain_scale_pre = in.pain_scale_pre;
  v.insurer_id = in.insurer_id;
  v.insurance_plan_id = in.insurance_plan_id;
  v.created_at = now_timestamp();

  std::lock_guard lock(mutex_);
  auto stmt = Statement::prepare(
      conn_,
      "INSERT INTO visits (id, patient_id, date, time, duration_min, chief_complaint, symptoms, "
      "tongue, pulse, notes, pain_scale_pre, insurer_id, insurance_plan_id, created_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
  if (!stmt) return std::unexpected(std::move(stmt.error()));
  LGV_TRY(detail::bind_all(*stmt, v.id, v.patient_id, v.date, v.time, v.duration_min, v.chief_complaint,
                           v.symptoms, v.tongue, v.pulse, v.notes, v.pain_scale_pre, v.insurer_id,
                           v.insurance_plan_id, v.created_at));
  LGV_TRY(stmt->run());
  return v;
}

Result<bool> Database::delete_visit(const std::string& id) {
  std::lock_guard lock(mutex_);
  return detail::run_changes(conn_, "DELETE FROM visits WHERE id = ?1", id);
}

Result<bool> Database::save_diagnosis_to_visit(const std::string& visit_id, const std::string& diagnosis) {
  std::lock_guard lock(mutex_);
  return detail::run_changes(conn_, "UPDATE visits SET diagnosis = ?1 WHERE id = ?2", diagnosis, visit_id);
}

Result<bool> Database::save_treatment_plan_snapshot(const std::string& visit_id,
                                                    const std::string& treatment) {
  std::lock_guard lock(mutex_);
  return detail::run_changes(conn_, "UPDATE visits SET treatment_plan = ?1 WHERE id = ?2", treatment,
                             visit_id);
}

Result<bool> Database::update_visit_billing(const std::string& visit_id, const VisitBillingUpdate& in) {
  std::lock_guard lock(mutex_);
  return detail::run_changes(conn_,
                             "UPDATE visits SET pain_scale_pre = COALESCE(?1, pain_scale_pre), "
                             "pain_scale_post = COALESCE(?2, pain_scale_post), "
                             "treatment_start = COALESCE(?3, treatment_start), "
                             "treatment_end = COALESCE(?4, treatment_end), "
                             "icd10_codes = COALESCE(?5, icd10_codes), "
                             "cpt_codes = COALESCE(?6, cpt_codes), "
                             "insurer_id = COALESCE(?7, insurer_id), "
                             "insurance_plan_id = COALESCE(?8, insurance_plan_id), "
                             "report_draft = COALESCE(?9, report_draft), "
                             "report_draft_en = COALESCE(?10, report_draft_en) "
                             "WHERE id = ?11",
                             in.pain_scale_pre, in.pain_scale_post, in.treatment_start, in.treatment_end,
                             in.icd10_codes, in.cpt_codes, in.insurer_id, in.insurance_plan_id,
                             in.report_draft, in.report_draft_en, visit_id);
}

}  // namespace lgv::db
