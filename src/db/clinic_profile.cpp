#include <mutex>

#include "db/database.hpp"
#include "db/ids.hpp"
#include "db/query.hpp"
#include "db/row_mapping.hpp"

namespace lgv::db {

using detail::Statement;

Result<std::optional<ClinicProfile>> Database::get_clinic_profile() {
  std::lock_guard lock(mutex_);
  auto stmt = Statement::prepare(
      conn_,
      "SELECT id, clinic_name, clinic_address, clinic_address_street, clinic_address_city, "
      "clinic_address_state, clinic_address_zip, clinic_phone, clinic_fax, provider_name, "
      "provider_first_name, provider_last_name, provider_credentials, npi_number, state_license, "
      "tax_id, oa_submitter_id, default_cpt_codes, updated_at "
      "FROM clinic_profile WHERE id = 'default'");
  if (!stmt) return std::unexpected(std::move(stmt.error()));
  return detail::first_row(*stmt, detail::row_to_clinic_profile);
}

Result<ClinicProfile> Database::upsert_clinic_profile(const ClinicProfileUpdate& in) {
  ClinicProfile c{"default",
                  in.clinic_name,
                  in.clinic_address,
                  in.clinic_address_street,
                  in.clinic_address_city,
                  in.clinic_address_state,
                  in.clinic_address_zip,
                  in.clinic_phone,
                  in.clinic_fax,
                  in.provider_name,
                  in.provider_first_name,
                  in.provider_last_name,
                  in.provider_credentials,
                  in.npi_number,
                  in.state_license,
                  in.tax_id,
                  in.oa_submitter_id,
                  in.default_cpt_codes,
                  now_timestamp()};

  std::lock_guard lock(mutex_);
  LGV_TRY(detail::run_changes(
      conn_,
      "INSERT INTO clinic_profile (id, clinic_name, clinic_address, clinic_address_street, "
      "clinic_address_city, clinic_address_state, clinic_address_zip, clinic_phone, clinic_fax, "
      "provider_name, provider_first_name, provider_last_name, provider_credentials, npi_number, "
      "state_license, tax_id, oa_submitter_id, default_cpt_codes, updated_at) "
      "VALUES ('default', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
      "?17, ?18) "
      "ON CONFLICT(id) DO UPDATE SET clinic_name = ?1, clinic_address = ?2, "
      "clinic_address_street = ?3, clinic_address_city = ?4, clinic_address_state = ?5, "
      "clinic_address_zip = ?6, clinic_phone = ?7, clinic_fax = ?8, provider_name = ?9, "
      "provider_first_name = ?10, provider_last_name = ?11, provider_credentials = ?12, "
      "npi_number = ?13, state_license = ?14, tax_id = ?15, oa_submitter_id = ?16, "
      "default_cpt_codes = ?17, updated_at = ?18",
      c.clinic_name, c.clinic_address, c.clinic_address_street, c.clinic_address_city, c.clinic_address_state,
      c.clinic_address_zip, c.clinic_phone, c.clinic_fax, c.provider_name, c.provider_first_name,
      c.provider_last_name, c.provider_credentials, c.npi_number, c.state_license, c.tax_id,
      c.oa_submitter_id, c.default_cpt_codes, c.updated_at));
  return c;
}

}  // namespace lgv::db
