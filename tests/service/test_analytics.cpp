// The analytics summary, counted from each account's own diagnoses.
#include "service_fixture.h"

namespace lgv::service::testing {
namespace {

// Starts a new service for each test, unlike ServiceTest, so every count begins at zero.
class Analytics : public ::testing::Test {
 protected:
  void SetUp() override {
    service_ = std::make_unique<RunningService>(test_config());
    api_ = std::make_unique<Api>(service_->port());
  }
  void diagnose(const std::string& complaint, const json& extra = json::object()) {
    json body = {{"chief_complaint", complaint}, {"is_pregnant", false}};
    // Keys in extra are set on the body and replace the defaults when they share a name.
    for (auto& [k, v] : extra.items()) body[k] = v;
    ASSERT_EQ(api_->post("/api/diagnosis/", body).status, 200);
  }
  std::unique_ptr<RunningService> service_;
  std::unique_ptr<Api> api_;
};

TEST_F(Analytics, ANewAccountHasZerosAndSixEmptyMonths) {
  api_->sign_up("new@clinic.example");
  auto r = api_->get("/api/analytics/summary");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.body["total_visits"], 0);
  EXPECT_EQ(r.body["this_month_visits"], 0);
  EXPECT_EQ(r.body["total_patients"], 0);
  EXPECT_TRUE(r.body["top_formulas"].empty());
  EXPECT_TRUE(r.body["top_syndromes"].empty());
  ASSERT_EQ(r.body["monthly_trend"].size(), 6u);
  std::string previous;
  for (const auto& m : r.body["monthly_trend"]) {
    std::string month = m["month"];
    EXPECT_EQ(month.size(), 7u);
    EXPECT_EQ(month[4], '-');
    // Months look like YYYY-MM, so string order is time order. Starting from the empty string,
    // each month must be later than the one before.
    EXPECT_GT(month, previous);
    previous = month;
    EXPECT_EQ(m["visits"], 0);
  }
}

TEST_F(Analytics, CountsDiagnosesFormulasPatternsAndPatients) {
  api_->sign_up("busy@clinic.example");
  json patient_a = {{"gender", "女"}, {"age", 42}};
  json patient_b = {{"gender", "男"}, {"age", 60}};
  // Two distinct gender and age pairs are expected to make total_patients 2.
  diagnose("失眠多梦，心悸健忘，乏力", patient_a);
  diagnose("失眠多梦，心悸健忘，乏力", patient_a);
  diagnose("腰痛，遇寒加重，腰膝酸软", patient_b);
  diagnose("xyz");  // no pattern, no formula, no patient
  auto r = api_->get("/api/analytics/summary");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.body["total_visits"], 4);
  EXPECT_EQ(r.body["this_month_visits"], 4);
  EXPECT_EQ(r.body["total_patients"], 2);
  ASSERT_EQ(r.body["top_formulas"].size(), 2u);
  EXPECT_EQ(r.body["top_formulas"][0]["name"], "归脾汤");
  EXPECT_EQ(r.body["top_formulas"][0]["count"], 2);
  // The two formula-bearing complaints split 2 of 3 diagnoses, giving 66.7 and 33.3 at one
  // decimal. The "xyz" visit counts as a visit but not in this share.
  EXPECT_DOUBLE_EQ(r.body["top_formulas"][0]["percentage"].get<double>(), 66.7);
  EXPECT_DOUBLE_EQ(r.body["top_formulas"][1]["percentage"].get<double>(), 33.3);
  EXPECT_EQ(r.body["top_syndromes"][0]["name"], "心脾两虚证");
  EXPECT_EQ(r.body["top_syndromes"][0]["count"], 2);
  // The last of the six months is the current one, and it holds all four visits.
  EXPECT_EQ(r.body["monthly_trend"].back()["visits"], 4);
}

TEST_F(Analytics, EachAccountSeesOnlyItsOwnLog) {
  api_->sign_up("first@clinic.example");
  diagnose("头痛眩晕");
  api_->sign_up("second@clinic.example");
  auto r = api_->get("/api/analytics/summary");
  // The token now belongs to the second account, which has no diagnoses of its own.
  EXPECT_EQ(r.body["total_visits"], 0);
}

TEST_F(Analytics, FailedDiagnosesAreNotCounted) {
  api_->sign_up("errors@clinic.example");
  // A complaint that is not text fails with 400 and must leave no visit behind.
  EXPECT_EQ(api_->post("/api/diagnosis/", {{"chief_complaint", 1}}).status, 400);
  EXPECT_EQ(api_->get("/api/analytics/summary").body["total_visits"], 0);
}

}  // namespace
}  // namespace lgv::service::testing
