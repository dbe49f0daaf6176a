// Record-store operations against the same work done through the raw SQLite C API in the same
// run. Each pair shares its data set; the ratios of the pairs' times are printed after the table and
// recorded in bench/README.md. Each data folder is a fresh folder under $TMPDIR (or /tmp), removed
// when the benchmark ends.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../ratio_reporter.hpp"
#include "base/large_block.hpp"
#include "db/database.hpp"
#include "db/dates.hpp"
#include "db/ids.hpp"

namespace {

namespace fs = std::filesystem;
using lgv::db::Database;

// Creates a fresh folder under the system temporary directory: mkdtemp fills in the six X's in
// place and creates the folder. Any failure aborts the run, since every fixture needs its own
// empty data folder.
fs::path make_temp_dir() {
  std::string tmpl = (fs::temp_directory_path() / "lgv-bench-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
  return tmpl;
}

// Counts SQLITE_OK, SQLITE_DONE and SQLITE_ROW all as success, so the same check fits exec,
// prepare and step results. Any other code prints `what` with the connection's last error message
// and aborts, so a benchmark never times a half-built data set.
void must(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::cerr << what << ": " << sqlite3_errmsg(db) << '\n';
    std::abort();
  }
}

// Runs one or more semicolon-separated statements with no row callback and aborts through must on
// the first failure. The fixtures use it for BEGIN/COMMIT and for batches of inserts.
void exec(sqlite3* db, const char* sql) {
  must(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

// One opened store plus a raw connection to the same file.
struct Fixture {
  // Members initialize in declaration order, so this folder exists before the constructor opens
  // the store inside it.
  fs::path dir = make_temp_dir();
  std::ostringstream log;
  std::unique_ptr<Database> store;
  sqlite3* raw = nullptr;

  Fixture() {
    // The store opens before the raw connection, because that connection is opened without
    // SQLITE_OPEN_CREATE and needs a database file already in the folder. The store's log goes
    // into `log` so it stays off the console table.
    auto opened = Database::open(dir, {.log = &log});
    if (!opened) std::abort();
    store = std::move(*opened);
    // Opens read-write but without SQLITE_OPEN_CREATE, so a missing file fails here and aborts
    // rather than producing an empty database.
    must(sqlite3_open_v2((dir / "lgv_patients.db").c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                         nullptr),
         raw, "open");
    // While the store's connection holds a lock, raw statements wait up to 5,000 ms for it instead
    // of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(raw, 5000);
    // SQLite sets foreign keys per connection, so this turns them on for the raw side. The
    // fixtures therefore insert parents first: patient, then visit, then plan, then sessions.
    exec(raw, "PRAGMA foreign_keys = ON");
  }
  ~Fixture() {
    // The raw connection closes before the store is released, and the folder goes last. Removal
    // errors land in ec rather than being thrown from a destructor.
    sqlite3_close(raw);
    store.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Steps every row of `sql`, touching each column's value as the mapping would.
std::size_t raw_step_all(sqlite3* db, const char* sql, const std::vector<std::string>& params) {
  sqlite3_stmt* stmt = nullptr;
  // Length -1 makes SQLite read the SQL up to its terminating NUL.
  must(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db, sql);
  for (std::size_t i = 0; i < params.size(); ++i) {
    // Parameters are 1-based, so params[0] binds ?1. SQLITE_TRANSIENT makes SQLite copy each
    // value, so nothing depends on the vector after binding.
    sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].data(), static_cast<int>(params[i].size()),
                      SQLITE_TRANSIENT);
  }
  std::size_t rows = 0, bytes = 0;
  // The column count comes from the prepared statement, so it is read once before stepping.
  const int columns = sqlite3_column_count(stmt);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      // Text columns are read as text and their byte lengths summed, so the reads cannot be
      // dropped. Every other type, NULL included, is read as a 64-bit integer.
      if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) {
        benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
      } else {
        benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c));
      }
    }
    ++rows;
  }
  // The loop stops at the first code other than SQLITE_ROW. SQLITE_DONE passes must, while an
  // error aborts instead of returning a short count.
  must(rc, db, "step");
  sqlite3_finalize(stmt);
  benchmark::DoNotOptimize(bytes);
  return rows;
}

// ---- list_patients over 10,000 and 50,000 patients -----------------------------------------

Fixture& patients_fixture(int patients) {
  // One store per size, kept for the whole run and removed at exit.
  static std::map<int, std::unique_ptr<Fixture>> stores;
  // operator[] inserts an empty slot the first time a size is asked for. The data set for each Arg
  // value is then built once and reused by both the fresh and the raw benchmark of that size.
  auto& slot = stores[patients];
  if (!slot) {
    auto fx = std::make_unique<Fixture>();
    // All inserts share one transaction, so the file is committed once rather than once per row.
    exec(fx->raw, "BEGIN");
    sqlite3_stmt* ins = nullptr;
    must(sqlite3_prepare_v2(fx->raw,
                            "INSERT INTO patients (id, name, first_name, last_name, dob, gender, "
                            "phone, email, address, medical_history, insurance_id, created_at) "
                            "VALUES (?1, ?2, ?3, ?4, '1980-04-02', 'female', '555-0100', "
                            "'p@example.com', '{\"street\":\"1 Main St\",\"city\":\"Oslo\"}', "
                            "'{\"conditions\":[\"hypertension\"]}', 'INS-0001', ?5)",
                            -1, &ins, nullptr),
         fx->raw, "prepare");
    // Each patient gets a new id, names FirstN and LastN, and a timestamp taken at insert time.
    // The remaining columns are fixed text in the statement.
    for (int i = 0; i < patients; ++i) {
      const std::string id = lgv::db::new_record_id();
      const std::string first = "First" + std::to_string(i);
      const std::string last = "Last" + std::to_string(i);
      const std::string name = first + " " + last;
      const std::string created = lgv::db::now_timestamp();
      sqlite3_bind_text(ins, 1, id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ins, 3, first.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ins, 4, last.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ins, 5, created.c_str(), -1, SQLITE_TRANSIENT);
      must(sqlite3_step(ins), fx->raw, "insert");
      // Reset readies the statement for the next row; the next iteration rebinds all five
      // parameters.
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    exec(fx->raw, "COMMIT");
    // The slot is filled only after COMMIT, so it never holds a half-filled store.
    slot = std::move(fx);
  }
  return *slot;
}

// A fresh vector on every call.
void BM_list_patients_fresh(benchmark::State& state) {
  const int patients = static_cast<int>(state.range(0));
  Fixture& f = patients_fixture(patients);
  for (auto _ : state) {
    auto list = f.store->list_patients();
    // A count other than the number inserted marks the run as failed instead of reporting its time
    // as valid.
    if (!list || list->size() != static_cast<std::size_t>(patients)) state.SkipWithError("wrong result");
    benchmark::DoNotOptimize(list);
  }
  // Items are patients, so the rate column reads as patients per second.
  state.SetItemsProcessed(state.iterations() * patients);
}

void BM_list_patients_raw(benchmark::State& state) {
  const int patients = static_cast<int>(state.range(0));
  Fixture& f = patients_fixture(patients);
  for (auto _ : state) {
    // Reads these 21 columns of every patient, newest created_at first, touching each value once
    // through raw_step_all. This is the baseline for list_patients at the same size.
    const std::size_t rows =
        raw_step_all(f.raw,
                     "SELECT id, name, first_name, last_name, dob, gender, constitution, allergies, notes, "
                     "insurance_id, insurance_policy, insurance_group, insurance_plan_id, phone, email, "
                     "address, medical_history, emergency_contact, insurance_card_front, "
                     "insurance_card_back, created_at FROM patients ORDER BY created_at DESC",
                     {});
    if (rows != static_cast<std::size_t>(patients)) state.SkipWithError("wrong result");
  }
  state.SetItemsProcessed(state.iterations() * patients);
}

// ---- list_sessions_in_range over a year of sessions for 500 patients ------------------------

constexpr int kSchedulePatients = 500;

// Keeps the fixture together with the number of sessions inserted, which both range benchmarks
// check their results against.
struct ScheduleData {
  Fixture fx;
  std::size_t sessions = 0;
};

ScheduleData& schedule_fixture() {
  // A function-local static initialized from a lambda, so the schedule is built once on first use
  // and shared by the fresh and raw benchmarks.
  static std::unique_ptr<ScheduleData> d = [] {
    auto data = std::make_unique<ScheduleData>();
    sqlite3* db = data->fx.raw;
    exec(db, "BEGIN");
    sqlite3_stmt* session = nullptr;
    must(sqlite3_prepare_v2(db,
                            "INSERT INTO plan_sessions (id, plan_id, patient_id, kind, "
                            "scheduled_date, scheduled_time, duration_min) VALUES (?1, ?2, ?3, ?4, "
                            "?5, ?6, ?7)",
                            -1, &session, nullptr),
         db, "prepare");
    // Day number of 2024-01-01; each session date is this plus an offset in days, turned back into
    // text by format_date.
    const auto start = lgv::db::days_from_civil(2024, 1, 1);
    for (int p = 0; p < kSchedulePatients; ++p) {
      const std::string patient = lgv::db::new_record_id();
      const std::string visit = lgv::db::new_record_id();
      const std::string plan = lgv::db::new_record_id();
      const std::string when = lgv::db::now_timestamp();
      // The ids from new_record_id are spliced into the SQL text. One exec inserts the patient, a
      // visit on 2024-01-01 and an active plan referring to both, in the order the foreign keys
      // need.
      const std::string sql =
          "INSERT INTO patients (id, name, created_at) VALUES ('" + patient + "', 'Patient " +
          std::to_string(p) + "', '" + when +
          "'); INSERT INTO visits (id, patient_id, date, "
          "created_at) VALUES ('" +
          visit + "', '" + patient + "', '2024-01-01', '" + when +
          "'); INSERT INTO treatment_plans (id, patient_id, created_visit_id, started_on, ends_on, "
          "status, acupuncture_cadence, herb_cadence_days, created_at) VALUES ('" +
          plan + "', '" + patient + "', '" + visit + "', '2024-01-01', '2024-12-30', 'active', 2, 7, '" +
          when + "');";
      exec(db, sql.c_str());
      // Twice a week at a per-patient hour, and a weekly refill: 156 sessions a patient.
      const std::string time = (p % 8 < 2 ? "0" : "") + std::to_string(8 + p % 8) + ":00";
      // 500 patients × 156 gives 78,000 sessions. The latest date is day 7·51 + 3 = 360 after
      // 2024-01-01, still inside 2024.
      for (int w = 0; w < 52; ++w) {
        for (int d : {0, 3}) {
          const std::string id = lgv::db::new_record_id();
          // Acupuncture falls on days 0 and 3 of week w, counted from 2024-01-01.
          const std::string date = lgv::db::format_date(start + 7 * w + d);
          sqlite3_bind_text(session, 1, id.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(session, 2, plan.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(session, 3, patient.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(session, 4, "acupuncture", -1, SQLITE_STATIC);
          sqlite3_bind_text(session, 5, date.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(session, 6, time.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_int(session, 7, 60);
          must(sqlite3_step(session), db, "session");
          sqlite3_reset(session);
          ++data->sessions;
        }
        const std::string id = lgv::db::new_record_id();
        const std::string date = lgv::db::format_date(start + 7 * w);
        sqlite3_bind_text(session, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        // The refill rebinds only id, kind and date, because sqlite3_reset keeps earlier bindings
        // and ?2 and ?3 still hold this plan and patient. ?6 and ?7 are set to NULL because the
        // acupuncture rows bound values there.
        sqlite3_bind_text(session, 4, "herb_refill", -1, SQLITE_STATIC);
        sqlite3_bind_text(session, 5, date.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_null(session, 6);
        sqlite3_bind_null(session, 7);
        must(sqlite3_step(session), db, "refill");
        sqlite3_reset(session);
        ++data->sessions;
      }
    }
    sqlite3_finalize(session);
    exec(db, "COMMIT");
    return data;
  }();
  return *d;
}

void BM_list_sessions_in_range_fresh(benchmark::State& state) {
  ScheduleData& d = schedule_fixture();
  for (auto _ : state) {
    // The range spans all of 2024, so every inserted session should come back.
    auto list = d.fx.store->list_sessions_in_range("2024-01-01", "2024-12-31");
    if (!list || list->size() != d.sessions) state.SkipWithError("wrong result");
    benchmark::DoNotOptimize(list);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(d.sessions));
}

void BM_list_sessions_in_range_raw(benchmark::State& state) {
  ScheduleData& d = schedule_fixture();
  for (auto _ : state) {
    // Joins each session to its patient's name and sorts by date, time and kind over the same
    // range. Only the row count is checked.
    const std::size_t rows =
        raw_step_all(d.fx.raw,
                     "SELECT s.id, s.plan_id, s.patient_id, p.name, s.kind, s.scheduled_date, "
                     "s.scheduled_time, s.duration_min, s.completed_at, s.notes FROM plan_sessions s "
                     "JOIN patients p ON p.id = s.patient_id "
                     "WHERE s.scheduled_date >= ?1 AND s.scheduled_date <= ?2 "
                     "ORDER BY s.scheduled_date, s.scheduled_time, s.kind",
                     {"2024-01-01", "2024-12-31"});
    if (rows != d.sessions) state.SkipWithError("wrong result");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(d.sessions));
}

// ---- create_treatment_plan: 52 weeks at cadence 8 with a formula ---------------------------

constexpr int kPlanPatients = 1000;
// Formula text stored with each plan; the raw baseline binds the same text.
constexpr const char* kFormula = "{\"name\":\"Xiao Yao San\",\"herbs\":[\"Chai Hu\",\"Dang Gui\"]}";

struct PlanData {
  Fixture fx;
  // Each pair holds a patient id and a visit of that patient, made ahead so each iteration can
  // create a plan without inserting its parents.
  std::vector<std::pair<std::string, std::string>> patient_visits;
};

// Unlike the other fixtures, this builds a new store on every call and hands back ownership. Each
// benchmark invocation therefore starts from 1,000 patients with no plans, and the build happens
// before the timed loop.
std::unique_ptr<PlanData> plan_fixture() {
  auto data = std::make_unique<PlanData>();
  for (int i = 0; i < kPlanPatients; ++i) {
    const std::string patient = lgv::db::new_record_id();
    const std::string visit = lgv::db::new_record_id();
    data->patient_visits.emplace_back(patient, visit);
  }
  exec(data->fx.raw, "BEGIN");
  for (const auto& [patient, visit] : data->patient_visits) {
    // The name and created_at are fixed one-letter texts; only the ids differ between patients.
    const std::string sql = "INSERT INTO patients (id, name, created_at) VALUES ('" + patient +
                            "', 'n', 't'); INSERT INTO visits (id, patient_id, date, created_at) "
                            "VALUES ('" +
                            visit + "', '" + patient + "', '2024-01-01', 't');";
    exec(data->fx.raw, sql.c_str());
  }
  exec(data->fx.raw, "COMMIT");
  return data;
}

void BM_create_treatment_plan_store(benchmark::State& state) {
  auto data = plan_fixture();
  std::size_t i = 0;
  std::size_t sessions = 0;
  for (auto _ : state) {
    // Iterations cycle through the 1,000 patients. From the 1,001st iteration on, a patient
    // already has an active plan, so later calls also supersede it.
    const auto& [patient, visit] = data->patient_visits[i++ % data->patient_visits.size()];
    auto plan = data->fx.store->create_treatment_plan({.patient_id = patient,
                                                       .created_visit_id = visit,
                                                       .started_on = "2024-01-01",
                                                       .weeks = 52,
                                                       .formula_json = kFormula,
                                                       .acupoints_json = "[\"LV3\",\"SP6\"]",
                                                       .acupuncture_cadence = 8,
                                                       .herb_cadence_days = 7});
    if (!plan) state.SkipWithError(plan.error().message.c_str());
    // 52 weeks × 8 acupuncture slots minus one, plus 52 weekly refills: 416 − 1 + 52 = 467, the
    // same count as the raw baseline's rows.
    sessions = 52 * 8 - 1 + 52;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sessions));
}

// The same rows: the superseding update, the plan row, then every session through one
// prepared statement, in one transaction, with identifiers and dates made ahead of time.
void BM_create_treatment_plan_raw(benchmark::State& state) {
  auto data = plan_fixture();
  sqlite3* db = data->fx.raw;
  const auto start = lgv::db::days_from_civil(2024, 1, 1);
  // The dates are built once, outside timing, and shared by every iteration.
  std::vector<std::pair<std::string, bool>> rows;  // date, acupuncture?
  for (int w = 0; w < 52; ++w) {
    for (int d = 0; d < 8; ++d) {
      // Days 7w + d for d in 0..7 give 416 candidates. The only one at day 364 (w = 51, d = 7) is
      // dropped, leaving 415 acupuncture dates.
      if (7 * w + d < 364) rows.emplace_back(lgv::db::format_date(start + 7 * w + d), true);
    }
  }
  // One refill at the start of each week brings the total to 467 rows.
  for (int w = 0; w < 52; ++w) rows.emplace_back(lgv::db::format_date(start + 7 * w), false);
  std::size_t i = 0;
  for (auto _ : state) {
    // Id and timestamp generation is left out of the timed part, so the baseline times the SQL
    // alone.
    state.PauseTiming();
    // ids[0] is the plan id, and ids[r + 1] is the session id for rows[r].
    std::vector<std::string> ids(rows.size() + 1);
    for (auto& id : ids) id = lgv::db::new_record_id();
    const std::string created = lgv::db::now_timestamp();
    state.ResumeTiming();

    const auto& [patient, visit] = data->patient_visits[i++ % data->patient_visits.size()];
    // A deferred transaction takes the write lock only at its first write, the supersede update.
    exec(db, "BEGIN DEFERRED");
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE treatment_plans SET status = 'superseded' WHERE patient_id = ?1 "
                       "AND status = 'active'",
                       -1, &stmt, nullptr);
    // SQLITE_STATIC is enough because patient, visit, ids and created all outlive every step in
    // this iteration.
    sqlite3_bind_text(stmt, 1, patient.c_str(), -1, SQLITE_STATIC);
    must(sqlite3_step(stmt), db, "supersede");
    sqlite3_finalize(stmt);
    sqlite3_prepare_v2(db,
                       "INSERT INTO treatment_plans (id, patient_id, created_visit_id, started_on, "
                       "ends_on, status, formula_json, acupoints_json, acupuncture_cadence, "
                       "herb_cadence_days, notes, created_at) VALUES (?1, ?2, ?3, '2024-01-01', "
                       "'2024-12-30', 'active', ?4, '[\"LV3\",\"SP6\"]', 8, 7, NULL, ?5)",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, ids[0].c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, patient.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 3, visit.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 4, kFormula, -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 5, created.c_str(), -1, SQLITE_STATIC);
    must(sqlite3_step(stmt), db, "plan");
    sqlite3_finalize(stmt);
    sqlite3_prepare_v2(db,
                       "INSERT INTO plan_sessions (id, plan_id, patient_id, kind, scheduled_date, "
                       "scheduled_time, duration_min) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                       -1, &stmt, nullptr);
    // ?2 and ?3 stay bound across sqlite3_reset, so each row binds only id, kind, date, time and
    // duration.
    sqlite3_bind_text(stmt, 2, ids[0].c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 3, patient.c_str(), -1, SQLITE_STATIC);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      sqlite3_bind_text(stmt, 1, ids[r + 1].c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(stmt, 4, rows[r].second ? "acupuncture" : "herb_refill", -1, SQLITE_STATIC);
      sqlite3_bind_text(stmt, 5, rows[r].first.c_str(), -1, SQLITE_STATIC);
      // Acupuncture rows get 09:00 and 60 minutes. Refill rows set both to NULL so the previous
      // row's values do not carry over.
      if (rows[r].second) {
        sqlite3_bind_text(stmt, 6, "09:00", -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 7, 60);
      } else {
        sqlite3_bind_null(stmt, 6);
        sqlite3_bind_null(stmt, 7);
      }
      must(sqlite3_step(stmt), db, "session");
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    exec(db, "COMMIT");
  }
  // Items are the 467 session rows per plan, matching the store benchmark's count.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}

}  // namespace

// Each Arg value gets its own data set through patients_fixture, shared with the raw benchmark of
// the same size.
BENCHMARK(BM_list_patients_fresh)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_list_patients_raw)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_list_sessions_in_range_fresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_list_sessions_in_range_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_create_treatment_plan_store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_create_treatment_plan_raw)->Unit(benchmark::kMillisecond);

namespace {

// Keeps each case's time (the median when repeated) so the pairs' ratios can be printed at the end.
// Prints ours ÷ baseline, when both ran.
void print_ratio(const lgv::bench::RatioReporter& reporter, const std::string& ours,
                 const std::string& baseline) {
  // Prints nothing when either name is missing from the reporter, for example when a filter ran
  // only one side of the pair.
  if (const auto r = reporter.ratio(ours, baseline))
    std::cout << ours << " / " << baseline << ": " << *r << "x\n";
}

}  // namespace

int main(int argc, char** argv) {
  // The allocator set up as the program sets it up.
  lgv::keep_freed_heap();
  benchmark::Initialize(&argc, argv);
  lgv::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Each suffix matches the reporter's key for a run with that argument: the function name, "/",
  // then the args.
  for (const char* n : {"/10000", "/50000"}) {
    print_ratio(reporter, std::string("BM_list_patients_fresh") + n, std::string("BM_list_patients_raw") + n);
  }
  print_ratio(reporter, "BM_list_sessions_in_range_fresh", "BM_list_sessions_in_range_raw");
  print_ratio(reporter, "BM_create_treatment_plan_store", "BM_create_treatment_plan_raw");
  benchmark::Shutdown();
}
