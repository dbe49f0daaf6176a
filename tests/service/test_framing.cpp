// How requests are framed on the wire: what a pipelining client, a proxy in front of the service or
// a hostile client relies on. Each case is sent as raw bytes.
#include "raw_client.h"
#include "service_fixture.h"

namespace lgv::service::testing {
namespace {

using namespace std::chrono_literals;

// Sends hand-built HTTP/1.1 requests over raw sockets to a running service and checks how it
// decides where each request ends: Transfer-Encoding lists, chunked bodies, HEAD replies, Host
// fields, absolute-form targets and a per-client connection cap. The Framing fixture supplies a
// signed-in request built from the fixture's token. Tests pipeline that request behind a bad one
// to prove it is never answered. The refusal helper checks that a refusal carries CORS and a JSON
// detail, asks for Connection: close, is the last reply and is followed by the close. The
// connection-limit test starts its own service with a lower cap.
class Framing : public ServiceTest {
 protected:
  // Carries the fixture's bearer token, so a 200 to this request shows it was parsed and served
  // whole, not as a fragment of earlier bytes.
  std::string me_request() const {
    return "GET /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token_ + "\r\n\r\n";
  }
  // The reply is a refusal with the JSON detail and CORS, and nothing follows it but the close.
  static void expect_refusal_then_close(RawConnection& client, int status, const std::string& label) {
    auto reply = client.read_reply(3s);
    EXPECT_EQ(reply.status, status) << label;
    EXPECT_EQ(reply.header("Access-Control-Allow-Origin"), "lgv://localhost") << label;
    EXPECT_NE(reply.body.find("\"detail\""), std::string::npos) << label << ": " << reply.body;
    EXPECT_EQ(reply.header("Connection"), "close") << label;
    // A status of -1 means no reply arrived within the wait, so this short read fails the test if
    // anything follows the refusal, even a reply to a pipelined request.
    auto next = client.read_reply(1s);
    EXPECT_EQ(next.status, -1) << label << ": a second reply followed: " << next.head;
    EXPECT_TRUE(client.closed_within(5s)) << label;
  }
};

TEST_F(Framing, ATransferCodingThatDoesNotEndInChunkedIsRefusedAndNothingBehindItIsServed) {
  // None of these lists ends in exactly the coding chunked: the last coding is gzip or identity,
  // or the name only contains chunked. Each must be refused with 400.
  for (const char* coding : {"gzip", "identity", "chunked, identity", "xchunked", "gzip, chunked, gzip"}) {
    RawConnection client(service_->port());
    std::string head = std::string("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\n") +
                       "Origin: lgv://localhost\r\nContent-Type: application/json\r\n" +
                       "Transfer-Encoding: " + coding + "\r\n\r\n";
    // The signed-in request sits right behind the refused head; if it were answered, the refusal
    // helper would see a second reply.
    ASSERT_TRUE(client.send_all(head + me_request()));
    expect_refusal_then_close(client, 400, coding);
  }
  // A coding list split over two fields is read as one list.
  RawConnection split(service_->port());
  ASSERT_TRUE(split.send_all(
      "POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: lgv://localhost\r\n"
      "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n" +
      me_request()));
  expect_refusal_then_close(split, 400, "two fields");
}

TEST_F(Framing, AWellFormedChunkedBodyIsRead) {
  RawConnection client(service_->port());
  std::string body = R"({"email":"nobody@clinic.example","password":"wrong one"})";
  char size[16];
  // Chunk sizes are hexadecimal: the 56-byte body is announced as 38.
  std::snprintf(size, sizeof size, "%zx", body.size());
  ASSERT_TRUE(
      client.send_all("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                      "Transfer-Encoding: chunked\r\n\r\n" +
                      std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n" + me_request()));
  // A 401 shows the chunked body was decoded and reached sign-in as JSON.
  EXPECT_EQ(client.read_reply(3s).status, 401);
  EXPECT_EQ(client.read_reply(3s).status, 200);  // the connection is kept
}

TEST_F(Framing, AMalformedChunkedBodyIsAnsweredWith400BeforeTheClose) {
  struct Case {
    const char* label;
    std::string chunks;
  };
  // Each body breaks the chunked syntax differently: a size that is not hex, a size of 1 followed
  // by two bytes, and a Content-Length field among the trailer fields.
  const Case cases[] = {
      {"bad chunk size", "zz\r\n{}\r\n0\r\n\r\n"},
      {"chunk longer than its size", "1\r\n{}\r\n0\r\n\r\n"},
      {"Content-Length in a trailer", "2\r\n{}\r\n0\r\nContent-Length: 2\r\n\r\n"},
  };
  // The client goes on sending after its mistake; the reply still reaches it.
  const std::string more(64 * 1024, 'x');
  for (const auto& c : cases) {
    RawConnection client(service_->port());
    ASSERT_TRUE(
        client.send_all("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: lgv://localhost\r\n"
                        "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" +
                        c.chunks + more));
    expect_refusal_then_close(client, 400, c.label);
  }
}

TEST_F(Framing, AReplyToHeadIsItsHeadAlone) {
  RawConnection client(service_->port());
  ASSERT_TRUE(client.send_all("HEAD /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" +
                              std::string("HEAD /api/no/such HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") +
                              me_request()));
  // read_head_only reads only up to the blank line, so a body sent after either HEAD reply would
  // be taken as the start of the next reply and break the 200 below.
  for (int i = 0; i < 2; ++i) {
    auto head = client.read_head_only(3s);
    EXPECT_GT(head.status, 0) << i;
  }
  auto after = client.read_reply(3s);  // starts right after the heads, with no body between
  EXPECT_EQ(after.status, 200) << after.head;
  // The fixture account's address in the body shows this is the reply to the signed-in request.
  EXPECT_NE(after.body.find("suite@clinic.example"), std::string::npos) << after.body;
}

TEST_F(Framing, HttpOnePointOneNeedsExactlyOneHost) {
  struct Case {
    const char* label;
    std::string head;
    int status;
  };
  const std::string origin = "Origin: lgv://localhost\r\n";
  // Only HTTP/1.1 demands exactly one Host: a 1.0 request without one goes on to the token check
  // and gets 401, like the request with one Host.
  const Case cases[] = {
      {"no Host", "GET /api/auth/me HTTP/1.1\r\n" + origin + "\r\n", 400},
      {"two Hosts",
       "GET /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: evil.example\r\n" + origin + "\r\n", 400},
      {"HTTP/1.0 without Host", "GET /api/auth/me HTTP/1.0\r\n" + origin + "\r\n", 401},
      {"one Host", "GET /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\n" + origin + "\r\n", 401},
  };
  for (const auto& c : cases) {
    RawConnection client(service_->port());
    ASSERT_TRUE(client.send_all(c.head));
    // Only the 400 cases are refused during framing and must end the connection; the 401s are
    // checked by status alone.
    if (c.status == 400) {
      expect_refusal_then_close(client, 400, c.label);
    } else {
      EXPECT_EQ(client.read_reply(3s).status, c.status) << c.label;
    }
  }
}

TEST_F(Framing, AnAbsoluteFormTargetIsServedAsItsPath) {
  const std::string auth = "Authorization: Bearer " + token_ + "\r\n";
  struct Case {
    std::string target;
    int status;
  };
  // The scheme is matched without regard to case and may be https; the path with its query is what
  // gets routed, and a target with no path is answered 404.
  const Case cases[] = {
      {"http://127.0.0.1:8787/api/auth/me", 200},
      {"HTTP://localhost/api/insurers/?country=US", 200},
      {"https://127.0.0.1/api/acupoints/meridians/list", 200},
      {"http://127.0.0.1:8787", 404},
  };
  for (const auto& c : cases) {
    RawConnection client(service_->port());
    ASSERT_TRUE(client.send_all("GET " + c.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth + "\r\n"));
    auto reply = client.read_reply(3s);
    EXPECT_EQ(reply.status, c.status) << c.target << ": " << reply.body.substr(0, 200);
  }
}

// Starts its own service so that each client may hold only two connections.
TEST(ConnectionLimit, AClientOverItsShareGetsA503ItCanRead) {
  Config c = test_config();
  c.max_connections_per_client = 2;
  RunningService service(c);
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 2; ++i) held.push_back(std::make_unique<RawConnection>(service.port(), "127.0.8.8"));
  for (auto& h : held) EXPECT_FALSE(h->closed_within(200ms));
  RawConnection extra(service.port(), "127.0.8.8");
  ASSERT_TRUE(
      extra.send_all("GET /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: lgv://localhost\r\n\r\n"));
  auto reply = extra.read_reply(3s);
  EXPECT_EQ(reply.status, 503);
  EXPECT_FALSE(reply.header("Retry-After").empty()) << reply.head;
  EXPECT_EQ(reply.header("Access-Control-Allow-Origin"), "lgv://localhost");
  EXPECT_NE(reply.body.find("\"detail\""), std::string::npos) << reply.body;
  EXPECT_EQ(reply.header("Connection"), "close");
  // The over-limit client gets a readable 503 with Retry-After, CORS and a JSON detail, and then
  // the service closes that connection.
  EXPECT_TRUE(extra.closed_within(5s));
  ASSERT_TRUE(held.front()->send_all("GET /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  EXPECT_EQ(held.front()->read_reply(3s).status, 401);  // the admitted ones are still served
}

}  // namespace
}  // namespace lgv::service::testing
