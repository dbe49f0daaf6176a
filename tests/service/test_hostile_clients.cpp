// What one client can hold, and what a page elsewhere on the web can do: parallel sign-in guesses,
// slow and idle connections, oversized heads and bodies, foreign origins and non-JSON bodies.
#include <poll.h>

#include <latch>
#include <thread>
#include <vector>

#include "raw_client.h"
#include "service_fixture.h"

namespace lgv::service::testing {
namespace {

using namespace std::chrono_literals;

// Drives a running service the way a misbehaving or hostile client would and checks that it stays
// bounded and keeps serving others. Most tests start their own service from test_config with one
// setting changed: hash cost, head or idle deadline, or connections per client. Each connection's
// source is loopback_client or a fixed loopback address, which makes connections count as separate
// clients or as the same one. Most tests finish by showing that a fresh client is still answered.
// kMe is an unsigned request whose 401 proves a connection was served. The PageRules tests use the
// shared fixture to check that refusals by origin and content type leave no account behind.
const std::string kMe = "GET /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// Writes only the head; the caller appends the body, so the declared length need not match the
// bytes sent, as in the 413 test.
std::string post_head(const std::string& path, const std::string& extra, std::size_t length) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra +
         "Content-Length: " + std::to_string(length) + "\r\n\r\n";
}

TEST(SignInLimit, ParallelWrongSignInsCheckAtMostTheLimitOfPasswords) {
  Config c = test_config();
  c.fast_hash = false;  // a real hash cost keeps the attempts overlapping
  RunningService service(c);
  constexpr int kAttempts = 30;
  std::vector<int> statuses(kAttempts);
  // Each thread builds its client first and then waits here, so all 30 sign-ins are posted
  // together rather than one after another.
  std::latch start(kAttempts);
  std::vector<std::thread> threads;
  for (int i = 0; i < kAttempts; ++i)
    threads.emplace_back([&, i] {
      Api api(service.port());
      start.arrive_and_wait();
      statuses[static_cast<std::size_t>(i)] =
          api.post("/api/auth/login",
                   {{"email", "target@clinic.example"}, {"password", "guess " + std::to_string(i)}})
              .status;
    });
  for (auto& t : threads) t.join();
  int checked = 0, refused = 0;
  for (int s : statuses) {
    // A wrong password that was actually checked gives 401; an attempt turned away by the sign-in
    // limit gives 429.
    checked += s == 401;
    refused += s == 429;
  }
  // At most 5 of the 30 overlapping guesses may reach the password check, and every attempt must
  // be one or the other, so a 500 or a timeout fails the test.
  EXPECT_LE(checked, 5);
  EXPECT_EQ(checked + refused, kAttempts);
}

TEST(SlowClients, SlowHeadersNeitherStarveANewClientNorOutliveTheHeadDeadline) {
  Config c = test_config();
  // A 1.5 s deadline for the whole head, which the 6 s loop below gives ample room to pass.
  c.head_timeout = 1500ms;
  RunningService service(c);
  std::vector<std::unique_ptr<RawConnection>> slow;
  // Forty clients from distinct loopback addresses each send a request line and a Host field but
  // never the blank line that ends the head.
  for (int i = 0; i < 40; ++i) {
    slow.push_back(std::make_unique<RawConnection>(service.port(), loopback_client(i)));
    ASSERT_TRUE(slow.back()->send_all("GET /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  }
  RawConnection fresh(service.port(), loopback_client(100));
  ASSERT_TRUE(fresh.send_all(kMe));
  // The fresh client, from yet another address, is answered at once although 40 heads are still
  // open.
  EXPECT_EQ(fresh.read_reply(3s).status, 401);

  // Each slow client keeps sending a header line every 100 ms; the head's deadline still ends it.
  std::vector<bool> closed(slow.size(), false);
  std::size_t open = slow.size();
  auto give_up = std::chrono::steady_clock::now() + 6s;
  while (open > 0 && std::chrono::steady_clock::now() < give_up) {
    std::vector<pollfd> waiting;
    for (std::size_t i = 0; i < slow.size(); ++i) {
      if (closed[i]) continue;
      // If the socket is readable, closed_within(0ms) decides whether the service has closed it;
      // otherwise the client sends one more header line, and a failed send also counts as closed.
      // A connection is marked only once, and open counts those still alive.
      if (slow[i]->readable_now() ? slow[i]->closed_within(0ms) : !slow[i]->send_all("X-Slow: 1\r\n")) {
        closed[i] = true;
        --open;
      } else {
        waiting.push_back({slow[i]->fd(), POLLIN, 0});
      }
    }
    if (!waiting.empty()) poll(waiting.data(), waiting.size(), 100);  // the next line, or a close
  }
  EXPECT_EQ(open, 0u) << "slow clients still connected after 6 s";
}

TEST(SlowClients, KeptAliveConnectionsDoNotStarveANewClientAndIdleOut) {
  Config c = test_config();
  // A 60 s idle deadline keeps all 50 kept-alive connections open for the rest of the first half.
  c.idle_timeout = 60s;
  RunningService service(c);
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 50; ++i) {
    idle.push_back(std::make_unique<RawConnection>(service.port(), loopback_client(i)));
    ASSERT_TRUE(idle.back()->send_all(kMe));
    // Each client completes one request, so its connection is left idle between requests rather
    // than in the middle of a head.
    EXPECT_EQ(idle.back()->read_reply(3s).status, 401) << "kept-alive client " << i;
  }
  RawConnection fresh(service.port(), loopback_client(100));
  ASSERT_TRUE(fresh.send_all(kMe));
  EXPECT_EQ(fresh.read_reply(3s).status, 401);

  Config brief = test_config();
  brief.idle_timeout = 300ms;
  // A second service with a 300 ms idle deadline checks that an idle connection really is closed.
  RunningService short_lived(brief);
  RawConnection client(short_lived.port());
  ASSERT_TRUE(client.send_all(kMe));
  EXPECT_EQ(client.read_reply(3s).status, 401);
  EXPECT_TRUE(client.closed_within(5s)) << "an idle kept-alive connection stays open";
}

TEST(SlowClients, OneClientsConnectionsAreBoundedAndOthersAreStillServed) {
  Config c = test_config();
  c.max_connections_per_client = 4;
  c.head_timeout = 60s;  // the held connections end by their close alone
  RunningService service(c);
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(service.port(), "127.0.9.9"));
  for (auto& h : held) EXPECT_FALSE(h->closed_within(200ms));
  RawConnection extra(service.port(), "127.0.9.9");
  // A fifth connection from the same address is closed by the service although it sent nothing.
  EXPECT_TRUE(extra.closed_within(3s));
  // A neighbouring address is another client, with its own share.
  RawConnection other(service.port(), "127.0.9.10");
  ASSERT_TRUE(other.send_all(kMe));
  EXPECT_EQ(other.read_reply(3s).status, 401);
  held.clear();  // their slots are given back
  // A slot is given back when the service sees its connection close, which on a busy machine comes a
  // little after the close: until then the client's next connection is still one too many (503).
  int status = 503;
  // Up to 500 tries, 20 ms apart and about 10 s in all, wait for the freed slots; the loop ends
  // early only on a status other than 503.
  for (int attempt = 0; attempt < 500 && status == 503; ++attempt) {
    if (attempt != 0) std::this_thread::sleep_for(20ms);
    RawConnection again(service.port(), "127.0.9.9");
    if (!again.send_all(kMe)) continue;  // refused before the request went out
    status = again.read_reply(3s).status;
  }
  // A 401 shows the client was admitted again and served.
  EXPECT_EQ(status, 401);
}

TEST(Oversized, HugeHeadsAre431AndTheirMemoryIsNotKept) {
  RunningService service(test_config());
  long before = resident_bytes();
  const std::string line = "X-Pad: " + std::string(4000 - 9, 'a') + "\r\n";  // each line is short
  // Four connections from different addresses each push an oversized head.
  for (int i = 0; i < 4; ++i) {
    RawConnection huge(service.port(), loopback_client(i));
    ASSERT_TRUE(huge.send_all("GET /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: lgv://localhost\r\n"));
    // Up to 100 MB of header lines, until the server answers.
    for (int sent = 0; sent < 25000 && !huge.readable_now(); ++sent)
      if (!huge.send_all(line)) break;
    // The sending loop stops as soon as the service's answer is waiting or a send fails; that
    // answer must be a 431 with CORS and a JSON detail.
    auto reply = huge.read_reply(3s);
    EXPECT_EQ(reply.status, 431);
    EXPECT_EQ(reply.header("Access-Control-Allow-Origin"), "lgv://localhost");
    EXPECT_NE(reply.body.find("\"detail\""), std::string::npos) << reply.body;
  }
  // Resident memory may grow by less than 32 MiB (32L << 20) after up to about 400 MB of head was
  // offered in all.
  EXPECT_LT(resident_bytes() - before, 32L << 20);
  Api api(service.port());
  EXPECT_EQ(api.get("/api/auth/me").status, 401);  // still serving
}

TEST(Oversized, AHugeDeclaredBodyIs413AtOnce) {
  RunningService service(test_config());
  RawConnection client(service.port());
  // The head declares a 107374182400-byte body and only two bytes follow, so the 413 must come
  // from the declared length alone.
  ASSERT_TRUE(client.send_all(post_head("/api/auth/login",
                                        "Content-Type: application/json\r\nOrigin: lgv://localhost\r\n",
                                        107374182400) +
                              "{}"));
  auto reply = client.read_reply(3s);
  EXPECT_EQ(reply.status, 413);
  EXPECT_EQ(reply.header("Access-Control-Allow-Origin"), "lgv://localhost");
  EXPECT_NE(reply.body.find("\"detail\""), std::string::npos) << reply.body;
  EXPECT_TRUE(client.closed_within(5s));
}

class PageRules : public ServiceTest {};

TEST_F(PageRules, AForeignOriginIsRefusedAndChangesNothing) {
  api_->clear_token();
  // A page elsewhere on the web sends its own Origin with every request.
  const httplib::Headers evil = {{"Origin", "https://evil.example"}};
  json account = {{"email", "victim@clinic.example"}, {"password", "long enough"}, {"name", "V"}};
  auto reg = api_->post("/api/auth/register", account, evil);
  EXPECT_EQ(reg.status, 403);
  EXPECT_EQ(reg.body["detail"], "Requests from this origin are not allowed");
  // The refusal carries no Access-Control-Allow-Origin, so a browser would not let that page read
  // it.
  EXPECT_EQ(reg.header("Access-Control-Allow-Origin"), "");
  // That page's preflight is refused too, with 403 instead of a 2xx.
  EXPECT_EQ(api_->options("/api/auth/login",
                          {{"Origin", "https://evil.example"}, {"Access-Control-Request-Method", "POST"}})
                .status,
            403);
  // Its blind sign-in guesses spend nothing of the practitioner's limits.
  for (int i = 0; i < 25; ++i)
    EXPECT_EQ(
        api_->post("/api/auth/login", {{"email", "victim@clinic.example"}, {"password", "x"}}, evil).status,
        403);
  // Registering the same account now gives 201, showing the refused register made nothing; the
  // sign-in that follows still succeeds after the 25 refused guesses.
  EXPECT_EQ(api_->post("/api/auth/register", account).status, 201);  // the account was never made
  EXPECT_EQ(
      api_->post("/api/auth/login", {{"email", "victim@clinic.example"}, {"password", "long enough"}}).status,
      200);
}

TEST_F(PageRules, BodiesThatAreNotJsonAre415AndChangeNothing) {
  api_->clear_token();
  std::string account =
      json{{"email", "plain@clinic.example"}, {"password", "long enough"}, {"name", "P"}}.dump();
  for (const char* type : {"text/plain", "application/x-www-form-urlencoded",
                           "multipart/form-data; boundary=x", "application/jsonp", ""}) {
    RawConnection client(service_->port());
    // The empty type sends no Content-Type field at all, and is refused the same way.
    std::string extra = *type ? std::string("Content-Type: ") + type + "\r\n" : std::string();
    ASSERT_TRUE(client.send_all(
        post_head("/api/auth/register", extra + "Origin: lgv://localhost\r\n", account.size()) + account));
    auto reply = client.read_reply(3s);
    EXPECT_EQ(reply.status, 415) << type;
    EXPECT_EQ(reply.header("Access-Control-Allow-Origin"), "lgv://localhost") << type;
  }
  RawConnection json_client(service_->port());
  // The media type is matched without regard to case and a charset parameter is allowed; this post
  // has no Origin field and is still served.
  ASSERT_TRUE(json_client.send_all(
      post_head("/api/auth/register", "Content-Type: Application/JSON; charset=utf-8\r\n", account.size()) +
      account));
  EXPECT_EQ(json_client.read_reply(3s).status, 201);  // not made by the refused posts
}

TEST_F(PageRules, TheAppsOwnPageAndTheDevelopmentServerAreServed) {
  // The app's own scheme and the development server on port 1420, by host name and by address.
  for (const char* origin : {"lgv://localhost", "http://localhost:1420", "http://127.0.0.1:1420"}) {
    const httplib::Headers page = {{"Origin", origin}};
    auto me = api_->get("/api/auth/me", page);
    EXPECT_EQ(me.status, 200) << origin;
    EXPECT_EQ(me.header("Access-Control-Allow-Origin"), origin);
    auto preflight =
        api_->options("/api/diagnosis/", {{"Origin", origin}, {"Access-Control-Request-Method", "POST"}});
    // Each origin gets a 204 preflight and a real diagnosis, and the identity request echoes that
    // origin in Access-Control-Allow-Origin.
    EXPECT_EQ(preflight.status, 204) << origin;
    auto diagnosis = api_->post("/api/diagnosis/", {{"chief_complaint", "失眠"}}, page);
    EXPECT_EQ(diagnosis.status, 200) << origin << ": " << diagnosis.raw.substr(0, 200);
  }
}

}  // namespace
}  // namespace lgv::service::testing
