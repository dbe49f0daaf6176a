// Insurers and plans.
#include "service_fixture.h"

namespace lgv::service::testing {
namespace {

using Insurers = ServiceTest;

// Checks the insurer and plan operations of the running service through the signed-in fixture
// client. It covers the list and its country filter, one insurer with its plans and their rule
// objects, and agreement between the plan list and single-plan lookups. It also covers an insurer
// stored without a payer id, 404s for unknown ids and percent-decoding of ids. The expected names
// and numbers come from the service's own data.
TEST_F(Insurers, ListHasIdsNamesAndRegions) {
  auto r = api_->get("/api/insurers/?");
  ASSERT_EQ(r.status, 200);
  ASSERT_GE(r.body.size(), 5u);
  for (const auto& i : r.body) {
    EXPECT_TRUE(i["id"].is_string());
    EXPECT_TRUE(i["name"].is_string());
    EXPECT_TRUE(i["region"].is_string());
  }
}

TEST_F(Insurers, CountryFilterNarrowsTheList) {
  auto all = api_->get("/api/insurers/?");
  auto ca = api_->get("/api/insurers/?country=CA");
  // The filter value is matched without regard to case, and the sizes of the CA and us lists must
  // add up to the whole list.
  auto us = api_->get("/api/insurers/?country=us");
  ASSERT_EQ(ca.status, 200);
  ASSERT_FALSE(ca.body.empty());
  for (const auto& i : ca.body) EXPECT_EQ(i["country"], "CA");
  EXPECT_EQ(ca.body.size() + us.body.size(), all.body.size());
}

TEST_F(Insurers, InsurerCarriesPlansWithRulesAndPayerId) {
  auto r = api_->get("/api/insurers/great-lakes");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.body["name"], "Great Lakes Benefit Alliance");
  EXPECT_FALSE(r.body["oa_payer_id"].get<std::string>().empty());
  ASSERT_FALSE(r.body["plans"].empty());
  const auto& plan = r.body["plans"][0];
  EXPECT_EQ(plan["insurer_id"], "great-lakes");
  EXPECT_EQ(plan["insurer_name"], "Great Lakes Benefit Alliance");
  EXPECT_TRUE(plan["coverage_rules"]["time_documentation"].is_boolean());
  EXPECT_TRUE(plan["coverage_rules"]["modifiers"].is_array());
  EXPECT_TRUE(plan["coverage_rules"]["covered_icd10_prefixes"].is_array());
  EXPECT_EQ(plan["coverage_rules"]["min_pain_duration_weeks"], 12);
  EXPECT_EQ(plan["session_limits"]["max_per_year"], 20);
  EXPECT_TRUE(plan["referral_rules"]["required"].is_boolean());
  EXPECT_TRUE(plan["prior_auth_rules"].is_object());
}

TEST_F(Insurers, PlansOfAnInsurerAndOnePlanAgree) {
  auto plans = api_->get("/api/insurers/pacific-crest/plans");
  ASSERT_EQ(plans.status, 200);
  ASSERT_EQ(plans.body.size(), 2u);
  for (const auto& p : plans.body) {
    EXPECT_TRUE(p["plan_type"].is_string());
    auto one = api_->get("/api/insurers/plans/" + p["id"].get<std::string>());
    ASSERT_EQ(one.status, 200);
    // The plan from the insurer's list and the one fetched by its id must be identical JSON, field
    // for field.
    EXPECT_EQ(one.body, p);
  }
}

TEST_F(Insurers, AnInsurerWithoutPayerIdIsServedAsIs) {
  auto r = api_->get("/api/insurers/plans/harborview-medicaid");
  ASSERT_EQ(r.status, 200);
  auto ins = api_->get("/api/insurers/" + r.body["insurer_id"].get<std::string>());
  ASSERT_EQ(ins.status, 200);
  // The field is left out entirely rather than sent as null or empty.
  EXPECT_FALSE(ins.body.contains("oa_payer_id"));
}

TEST_F(Insurers, UnknownIdsAre404) {
  for (const char* p : {"/api/insurers/nope", "/api/insurers/nope/plans", "/api/insurers/plans/nope",
                        "/api/insurers/plans/pacific-crest"}) {
    auto r = api_->get(p);
    EXPECT_EQ(r.status, 404) << p;
    EXPECT_TRUE(r.body["detail"].is_string());
  }
}

TEST_F(Insurers, PercentEncodedIdsAreDecoded) {
  // %2D decodes to a hyphen, giving pacific-crest.
  auto r = api_->get("/api/insurers/pacific%2Dcrest");
  EXPECT_EQ(r.status, 200);
}

}  // namespace
}  // namespace lgv::service::testing
