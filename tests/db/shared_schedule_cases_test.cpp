// The plan generator against the table of schedule cases that the page's plan preview is tested with too,
// so the dates the practitioner previews are the dates the store writes.
#include <nlohmann/json.hpp>

#include <fstream>

#include "fixture.hpp"

namespace lgv::db {
namespace {

using test::DbTest;
using test::RawDb;
using Rows = std::vector<std::vector<std::string>>;

// Reads the whole case table from the file named by LGV_SCHEDULE_CASES. An unreadable file records
// a non-fatal failure and yields an empty object instead of letting parse throw, so the ASSERT on
// "cases" below then stops the test cleanly.
nlohmann::json load_cases() {
  std::ifstream in(LGV_SCHEDULE_CASES);
  EXPECT_TRUE(in.good()) << "cannot read " << LGV_SCHEDULE_CASES;
  return in.good() ? nlohmann::json::parse(in) : nlohmann::json::object();
}

// A JSON null becomes an empty OptText. Any other value must be a string, or get throws.
OptText optional_text(const nlohmann::json& value) {
  return value.is_null() ? OptText{} : OptText{value.get<std::string>()};
}

class SharedScheduleCases : public DbTest {};

TEST_F(SharedScheduleCases, GeneratorWritesExactlyTheExpectedSessions) {
  const auto table = load_cases();
  ASSERT_TRUE(table.contains("cases"));
  // Requiring more than ten cases means an empty or truncated table fails rather than passing with
  // nothing checked.
  ASSERT_GT(table["cases"].size(), 10u);
  // One patient and one visit serve every case. Each case makes its own plan, and the session
  // query filters on that plan's id, so rows from earlier cases never mix in.
  const auto patient = add_patient();
  const auto visit = add_visit(patient);

  for (const auto& c : table["cases"]) {
    // Tags every failure inside this iteration with the case name.
    SCOPED_TRACE(c["name"].get<std::string>());
    const auto& in = c["input"];
    const auto& want = c["expected"];
    auto plan = store().create_treatment_plan(
        {.patient_id = patient,
         .created_visit_id = visit,
         .started_on = in["started_on"].get<std::string>(),
         .weeks = in["weeks"].get<std::int32_t>(),
         .formula_json = optional_text(in["formula_json"]),
         .acupuncture_cadence = in["acupuncture_cadence"].get<std::int32_t>(),
         .herb_cadence_days = in["herb_cadence_days"].get<std::int32_t>(),
         .visit_time = optional_text(in["visit_time"]),
         .visit_duration_min = in["visit_duration_min"].is_null()
                                   ? OptInt{}
                                   : OptInt{in["visit_duration_min"].get<std::int32_t>()}});
    ASSERT_TRUE(plan.has_value()) << plan.error().message;
    EXPECT_EQ(plan->ends_on, want["ends_on"].get<std::string>());

    // Expected rows are listed with all acupuncture sessions first, then all herb refills, each in
    // table order. Because the query orders by rowid, this also pins down the order in which the
    // generator inserts them.
    Rows expected;
    const auto time = want["session_time"].get<std::string>();
    const auto duration = std::to_string(want["session_duration_min"].get<int>());
    for (const auto& d : want["acupuncture"])
      expected.push_back({"acupuncture", d.get<std::string>(), time, duration});
    for (const auto& d : want["herb_refills"])
      expected.push_back({"herb_refill", d.get<std::string>(), "NULL", "NULL"});
    RawDb raw(file());
    // ORDER BY rowid compares insertion order as well as content.
    EXPECT_EQ(raw.rows("SELECT kind, scheduled_date, scheduled_time, duration_min FROM plan_sessions "
                       "WHERE plan_id = '" +
                       plan->id + "' ORDER BY rowid"),
              expected);
  }
}

}  // namespace
}  // namespace lgv::db
