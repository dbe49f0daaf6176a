// lingvale-service under clients that hold connections: a new client's GET /auth/me (connect, ask,
// read the reply) with nobody else connected, then with 40 clients trickling a request head one
// line every 1.5 s and 50 kept-alive clients sitting idle, each client from its own loopback
// address, in the same run. Prints one table; no figure is asserted.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "raw_client.h"
#include "running_service.hpp"

using lgv::service::testing::loopback_client;
using lgv::service::testing::RawConnection;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

struct Stats {
  double median, p99;
};

Stats new_client_latency(int port, const std::string& token, int count) {
  const std::string request =
      "GET /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
  std::vector<double> t;
  for (int i = 0; i < count; ++i) {
    auto start = Clock::now();
    RawConnection c(port, "127.0.0.1");
    c.send_all(request);
    auto reply = c.read_reply(30s);
    t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (reply.status != 200) {
      std::fprintf(stderr, "GET /auth/me answered %d\n", reply.status);
      std::exit(1);
    }
  }
  std::sort(t.begin(), t.end());
  return {t[t.size() / 2], t[static_cast<std::size_t>(static_cast<double>(t.size()) * 0.99)]};
}

}  // namespace

int main() {
  auto running = lgv::bench::RunningService::start("lgv-bench-clients-", [](lgv::service::Config& config) {
    config.fast_hash = true;  // sign-in is not measured here
  });
  if (!running) return 1;
  const int port = running->port();

  std::string account = R"({"email":"bench@clinic.example","password":"bench-password","name":"Bench"})";
  std::string login = R"({"email":"bench@clinic.example","password":"bench-password"})";
  auto post = [&](const std::string& path, const std::string& body) {
    RawConnection c(port);
    c.send_all("POST " + path +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body);
    return c.read_reply(30s);
  };
  post("/api/auth/register", account);
  auto signed_in = post("/api/auth/login", login);
  auto at = signed_in.body.find("\"access_token\":\"");
  std::string token = signed_in.body.substr(at + 16, signed_in.body.find('"', at + 16) - at - 16);

  constexpr int kSamples = 2000;
  new_client_latency(port, token, 200);  // warm caches
  Stats alone = new_client_latency(port, token, kSamples);

  // 40 slow heads, one line every 1.5 s from a thread of their own; 50 kept-alive idle clients.
  std::vector<std::unique_ptr<RawConnection>> slow, idle;
  for (int i = 0; i < 40; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port, loopback_client(i)));
    slow.back()->send_all("GET /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  }
  for (int i = 0; i < 50; ++i) {
    idle.push_back(std::make_unique<RawConnection>(port, loopback_client(100 + i)));
    idle.back()->send_all("GET /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                          "\r\n\r\n");
    idle.back()->read_reply(30s);
  }
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    auto next = Clock::now() + 1500ms;
    while (!done) {
      std::this_thread::sleep_for(50ms);
      if (Clock::now() < next) continue;
      for (auto& s : slow) s->send_all("X-Slow: 1\r\n");
      next += 1500ms;
    }
  });
  Stats busy = new_client_latency(port, token, kSamples);
  done = true;
  trickle.join();

  std::printf("%-52s %12s %12s\n", "new client GET /auth/me (2,000 each)", "median ms", "p99 ms");
  std::printf("%-52s %12.3f %12.3f\n", "nobody else connected", alone.median, alone.p99);
  std::printf("%-52s %12.3f %12.3f\n", "40 slow-head + 50 kept-alive clients connected", busy.median,
              busy.p99);
  std::printf("%-52s %11.2fx %11.2fx\n", "ratio (goal: within 2x)", busy.median / alone.median,
              busy.p99 / alone.p99);

  slow.clear();
  idle.clear();
  return 0;
}
