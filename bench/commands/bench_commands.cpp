// The command path against its baselines, measured in one run:
//   get_patient through the page call (decode, query, encode) vs Database::get_patient alone;
//   decoding a 5 MB `fileBytes` request text into its bytes vs parsing the same text into the JSON
//   library's value tree (what the decoding began with before) and vs copying the text once (the
//   host's share of a bare echo);
//   save_insurance_card with 100,000 entries in cards/ vs the same save with 100.
// Prints each ratio after the table.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../ratio_reporter.hpp"
#include "base/large_block.hpp"
#include "db/database.hpp"
#include "lib/command_args.hpp"
#include "lib/page_call.hpp"
#include "lib/request_text.hpp"

namespace {

namespace fs = std::filesystem;

struct Store {
  fs::path dir;
  std::unique_ptr<lgv::db::Database> db;
  std::string patient_id;

  Store() {
    std::string tmpl = (fs::temp_directory_path() / "lgv-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir = tmpl;
    std::ostringstream quiet;
    lgv::db::OpenOptions options;
    options.log = &quiet;
    auto opened = lgv::db::Database::open(dir, options);
    if (!opened) {
      std::cerr << opened.error().message << "\n";
      std::abort();
    }
    db = std::move(*opened);
    lgv::db::PatientCreate p;
    p.name = "Wang Fang";
    p.first_name = "Fang";
    p.last_name = "Wang";
    p.phone = "555-0100";
    p.address = R"({"street":"1 Main St","city":"Springfield","state":"IL","zip":"62701"})";
    p.medical_history = R"({"conditions":["migraine"],"medications":[]})";
    auto created = db->create_patient(p);
    if (!created) {
      std::cerr << created.error().message << "\n";
      std::abort();
    }
    patient_id = created->id;
  }
  ~Store() {
    db.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Store& store() {
  static Store s;
  return s;
}

std::string bytes_request() {
  std::string text =
      R"({"cmd":"save_patient_file_bytes","args":{"patientId":"p1","filename":"doc.pdf","fileBytes":[)";
  std::uint32_t x = 12345;
  for (int i = 0; i < 5 * 1000 * 1000; ++i) {
    x = x * 1664525u + 1013904223u;
    if (i) text += ',';
    text += std::to_string(x >> 24);
  }
  text += "]}}";
  return text;
}

const std::string& big_request() {
  static const std::string text = bytes_request();
  return text;
}

void BM_GetPatient_Direct(benchmark::State& state) {
  auto& s = store();
  for (auto _ : state) {
    auto p = s.db->get_patient(s.patient_id);
    benchmark::DoNotOptimize(p);
  }
}

void BM_GetPatient_PageCall(benchmark::State& state) {
  auto& s = store();
  const nlohmann::json args = {{"id", s.patient_id}};
  for (auto _ : state) {
    auto answer = lgv::page_call(*s.db, "get_patient", args);
    benchmark::DoNotOptimize(answer);
  }
}

void BM_GetPatient_PageCallText(benchmark::State& state) {
  auto& s = store();
  const std::string request = R"({"cmd":"get_patient","args":{"id":")" + s.patient_id + R"("}})";
  for (auto _ : state) {
    auto answer = lgv::page_call_text(s.db.get(), request);
    benchmark::DoNotOptimize(answer);
  }
}

// The JSON library's value tree of the text: five million values before a byte is taken out.
void BM_FileBytes_ValueTree(benchmark::State& state) {
  const std::string& text = big_request();
  for (auto _ : state) {
    auto j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// What the page path does: the request parsed with the bytes taken as they are read, then decoded.
void BM_FileBytes_Decode(benchmark::State& state) {
  const std::string& text = big_request();
  for (auto _ : state) {
    auto request = lgv::parse_request(text);
    if (!request || !request->file_bytes) std::abort();
    const auto args = lgv::CommandArgs::json(request->value["args"], &*request->file_bytes);
    auto bytes = lgv::decode_bytes_arg(args, "save_patient_file_bytes", "fileBytes");
    if (!bytes || bytes->size() != 5 * 1000 * 1000) std::abort();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The host's share of echoing the text back: one copy of it.
void BM_FileBytes_Echo(benchmark::State& state) {
  const std::string& text = big_request();
  for (auto _ : state) {
    std::string echo(text);
    benchmark::DoNotOptimize(echo.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// A data folder whose cards/ already holds `entries` card images (empty files: the folder's size is
// what a save may pay for, not the images').
Store& cards_store(int entries) {
  static std::map<int, std::unique_ptr<Store>> stores;
  auto& slot = stores[entries];
  if (!slot) {
    slot = std::make_unique<Store>();
    const fs::path cards = slot->dir / "cards";
    fs::create_directories(cards);
    for (int i = 0; i < entries; ++i) {
      const auto name =
          cards / ("00000000-0000-4000-8000-" + std::to_string(100000000000 + i) + "_front.jpg");
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0) std::abort();
      ::close(fd);
    }
  }
  return *slot;
}

// One card image saved through the page path, replacing the same patient's front side each time.
void BM_SaveInsuranceCard(benchmark::State& state) {
  auto& s = cards_store(static_cast<int>(state.range(0)));
  const nlohmann::json args = {{"patientId", s.patient_id},
                               {"side", "front"},
                               {"fileBytes", std::vector<int>(4096, 0xD8)},
                               {"extension", "jpg"}};
  for (auto _ : state) {
    auto answer = lgv::page_call(*s.db, "save_insurance_card", args);
    benchmark::DoNotOptimize(answer);
  }
}

BENCHMARK(BM_GetPatient_Direct);
BENCHMARK(BM_GetPatient_PageCall);
BENCHMARK(BM_GetPatient_PageCallText);
BENCHMARK(BM_FileBytes_ValueTree)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FileBytes_Decode)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FileBytes_Echo)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SaveInsuranceCard)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Keeps each run's time per iteration so the ratios can be printed at the end.
void print_ratio(const lgv::bench::RatioReporter& reporter, const char* what, const std::string& a,
                 const std::string& b, double limit) {
  if (const auto r = reporter.ratio(a, b))
    std::cout << what << ": " << *r << "x (target within " << limit << "x)\n";
}

}  // namespace

int main(int argc, char** argv) {
  // The allocator set up as the program sets it up.
  lgv::keep_freed_heap();
  benchmark::Initialize(&argc, argv);
  lgv::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratio(reporter, "get_patient page call / direct", "BM_GetPatient_PageCall", "BM_GetPatient_Direct",
              2);
  print_ratio(reporter, "get_patient request text / direct", "BM_GetPatient_PageCallText",
              "BM_GetPatient_Direct", 2);
  print_ratio(reporter, "5 MB fileBytes decode / the JSON value tree alone", "BM_FileBytes_Decode",
              "BM_FileBytes_ValueTree", 3);
  print_ratio(reporter, "save_insurance_card, 100,000 / 100 entries in cards/", "BM_SaveInsuranceCard/100000",
              "BM_SaveInsuranceCard/100", 1.5);
  benchmark::Shutdown();
}
