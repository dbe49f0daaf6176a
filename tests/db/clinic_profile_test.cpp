// The clinic profile's one row.
#include "fixture.hpp"

namespace lgv::db {
namespace {

using test::DbTest;
using test::RawDb;

class ClinicProfiles : public DbTest {};

TEST_F(ClinicProfiles, NoneBeforeTheFirstSave) {
  // The answer is an expected of an optional: success says the read worked, and the empty inner
  // value says no row has been saved yet.
  auto profile = store().get_clinic_profile();
  ASSERT_TRUE(profile.has_value());
  EXPECT_FALSE(profile->has_value());
}

TEST_F(ClinicProfiles, SaveAnswersWhatGetReads) {
  ClinicProfileUpdate in{.clinic_name = "Qinglan Clinic",
                         .clinic_address = "1 Main St",
                         .clinic_address_street = "1 Main St",
                         .clinic_address_city = "Oslo",
                         .clinic_address_state = "",
                         .clinic_address_zip = "0150",
                         .clinic_phone = "555",
                         .clinic_fax = "556",
                         .provider_name = "Dr. Li",
                         .provider_first_name = "Li",
                         .provider_last_name = "Wei",
                         .provider_credentials = "L.Ac.",
                         .npi_number = "abc",
                         .state_license = "SL1",
                         .tax_id = "12-345",
                         .oa_submitter_id = "OA1",
                         .default_cpt_codes = "[{\"code\":\"97810\",\"fee\":75}]"};
  auto saved = store().upsert_clinic_profile(in);
  ASSERT_TRUE(saved.has_value()) << saved.error().message;
  // The one row always takes the id "default", and updated_at carries an explicit "+00:00" offset.
  EXPECT_EQ(saved->id, "default");
  // An empty state stays an empty string; it does not become absent.
  EXPECT_EQ(saved->clinic_address_state, "");
  EXPECT_EQ(saved->updated_at.substr(saved->updated_at.size() - 6), "+00:00");
  EXPECT_EQ(store().get_clinic_profile()->value(), *saved);
}

// A save is a full replace. Fields missing from the second save are cleared rather than kept from
// the first. created_at, read straight from the file, stays the same, and the table still holds
// one row.
TEST_F(ClinicProfiles, SecondSaveReplacesEverythingButTheCreationTime) {
  ASSERT_TRUE(store().upsert_clinic_profile({.clinic_name = "A", .npi_number = "2", .tax_id = "1"}));
  std::string created;
  {
    RawDb raw(file());
    created = raw.scalar("SELECT created_at FROM clinic_profile");
  }
  auto first = store().get_clinic_profile()->value();
  auto second = store().upsert_clinic_profile({.clinic_name = "B"});
  ASSERT_TRUE(second.has_value());
  const ClinicProfile read = store().get_clinic_profile()->value();
  EXPECT_EQ(read, (ClinicProfile{.id = "default", .clinic_name = "B", .updated_at = second->updated_at}));
  // Two saves in quick succession may share a timestamp, so only non-decreasing order is required.
  EXPECT_GE(read.updated_at, first.updated_at);
  RawDb raw(file());
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM clinic_profile"), "1");
  EXPECT_EQ(raw.scalar("SELECT created_at FROM clinic_profile"), created);
}

// Saving an empty update returns every field, default_cpt_codes included, to its default, leaving
// only the id and the new updated_at.
TEST_F(ClinicProfiles, EmptySaveClearsEveryField) {
  ASSERT_TRUE(store().upsert_clinic_profile({.clinic_name = "A", .default_cpt_codes = "[]"}));
  auto cleared = store().upsert_clinic_profile({});
  ASSERT_TRUE(cleared.has_value());
  EXPECT_EQ(store().get_clinic_profile()->value(),
            (ClinicProfile{.id = "default", .updated_at = cleared->updated_at}));
}

}  // namespace
}  // namespace lgv::db
