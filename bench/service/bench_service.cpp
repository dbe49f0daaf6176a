// lingvale-service from a loopback client: latency of the diagnosis and library search beside the
// service's own /auth/me as the floor, throughput with 8 concurrent clients, and the sign-in cost
// that Argon2id sets on purpose. Prints one table; no figure is asserted.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "running_service.hpp"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// One table row: name is the printed label, method chooses GET or POST in send, and body is sent
// only with POST.
struct Request {
  const char* name;
  std::string method, path, body;
};

// Any method other than "GET" goes out as a POST with a JSON body. The headers carry the bearer
// token, or nothing for sign-in.
httplib::Result send(httplib::Client& c, const Request& r, const httplib::Headers& h) {
  if (r.method == "GET") return c.Get(r.path, h);
  return c.Post(r.path, h, r.body, "application/json");
}

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Stats {
  double median, p99;
};

// Uses one keep-alive connection with Nagle's algorithm off, so each timing covers one request and
// reply, not a new TCP handshake.
Stats latency(int port, const httplib::Headers& h, const Request& r, int count) {
  httplib::Client c("127.0.0.1", port);
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  for (int i = 0; i < 20; ++i) send(c, r, h);  // warm the connection and caches
  std::vector<double> t;
  t.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto start = Clock::now();
    auto res = send(c, r, h);
    t.push_back(ms(Clock::now() - start));
    // A transport error or any status of 400 or more exits the program with status 1, so no row is
    // printed from failed requests.
    if (!res || res->status >= 400) {
      std::fprintf(stderr, "%s failed\n", r.name);
      std::exit(1);
    }
  }
  std::sort(t.begin(), t.end());
  // After sorting, the median is t[n/2], which is t[500] of 1,000. p99 is t[⌊0.99n⌋]: t[990] for
  // 1,000 requests, and t[49], the slowest, for 50.
  return {t[t.size() / 2], t[static_cast<std::size_t>(static_cast<double>(t.size()) * 0.99)]};
}

double throughput(int port, const httplib::Headers& h, const Request& r, int clients, double seconds) {
  std::atomic<long> done{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i)
    threads.emplace_back([&] {
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      c.set_tcp_nodelay(true);
      while (!stop) {
        auto res = send(c, r, h);
        if (res && res->status < 400) ++done;
      }
    });
  auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  // The divisor runs from start through the joins, so it includes each thread finishing its last
  // request.
  return static_cast<double>(done) / std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  auto running = lgv::bench::RunningService::start("lgv-bench-service-", [](lgv::service::Config& config) {
    // Raises the per-address sign-in failure limit to 1 << 30 for this service instance only.
    config.sign_in.max_failures_per_address = 1 << 30;
  });
  if (!running) return 1;
  const int port = running->port();

  httplib::Client c("127.0.0.1", port);
  c.set_tcp_nodelay(true);
  json account = {{"email", "bench@clinic.example"}, {"password", "bench-password"}, {"name", "Bench"}};
  c.Post("/api/auth/register", account.dump(), "application/json");
  json login = {{"email", "bench@clinic.example"}, {"password", "bench-password"}};
  auto reply = c.Post("/api/auth/login", login.dump(), "application/json");
  // Every timed request except sign-in carries this token as a bearer header.
  std::string token = json::parse(reply->body)["access_token"];
  httplib::Headers h = {{"Authorization", "Bearer " + token}};

  json diagnosis = {
      {"chief_complaint", "失眠多梦三个月，心悸健忘"},
      {"symptoms", {"乏力", "纳差", "面色萎黄"}},
      {"tongue", {{"color", "淡白"}, {"coating", "薄白"}, {"shape", "齿痕"}, {"moisture", "适中"}}},
      {"pulse", {{"rate", "68 bpm"}, {"quality", "细,弱"}}},
      {"duration", "3 months"},
      {"allergies", {"penicillin"}},
      {"is_pregnant", false},
      {"gender", "女"},
      {"age", 42}};
  std::vector<Request> cases = {
      {"GET /auth/me (floor)", "GET", "/api/auth/me", ""},
      {"POST /diagnosis/", "POST", "/api/diagnosis/", diagnosis.dump()},
      {"GET /herbs/?q=黄芪", "GET", "/api/herbs/?q=%E9%BB%84%E8%8A%AA", ""},
      {"GET /herbs/? (all 101)", "GET", "/api/herbs/?", ""},
      {"GET /acupoints/?q=ST36", "GET", "/api/acupoints/?q=ST36", ""},
      {"GET /formulas/?q=补中益气汤加减", "GET",
       "/api/formulas/?q=%E8%A1%A5%E4%B8%AD%E7%9B%8A%E6%B0%94%E6%B1%A4%E5%8A%A0%E5%87%8F", ""},
      {"GET /classics/search", "GET", "/api/classics/search?q=insomnia+yin+deficiency&limit=10", ""},
  };
  // Each case gets 1,000 timed requests on one connection, then two seconds of 8 concurrent
  // clients.
  std::printf("%-34s %12s %12s %16s\n", "request (1,000 each)", "median ms", "p99 ms", "8 clients req/s");
  for (const auto& r : cases) {
    Stats s = latency(port, h, r, 1000);
    double rps = throughput(port, h, r, 8, 2.0);
    std::printf("%-34s %12.3f %12.3f %16.0f\n", r.name, s.median, s.p99, rps);
  }

  // Sign-in: Argon2id at libsodium's interactive cost (2 passes, 64 MiB), by design.
  Request sign_in{"POST /auth/login", "POST", "/api/auth/login", login.dump()};
  // Sign-in is sent with no headers, only 50 times, then for 3 seconds with 8 clients. It prints
  // one decimal, since its rate is far lower.
  Stats s = latency(port, {}, sign_in, 50);
  double rps = throughput(port, {}, sign_in, 8, 3.0);
  std::printf("%-34s %12.3f %12.3f %16.1f\n", "POST /auth/login (Argon2id, 50)", s.median, s.p99, rps);

  return 0;
}
