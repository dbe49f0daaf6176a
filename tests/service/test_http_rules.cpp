// The rules every operation follows: CORS, JSON errors, bodies, sign-in, exact paths.
#include "service_fixture.h"

namespace lgv::service::testing {
namespace {

using HttpRules = ServiceTest;

// Checks the rules that every operation of the running service shares, through the ServiceTest
// fixture's signed-in Api client. It covers which origins get CORS headers and preflight answers,
// and that every error is JSON with a non-empty detail. It also covers how request bodies are
// refused, which operations need a token, that paths answer without redirects, and that test
// controls exist only when the configuration enables them. kAppOrigin is the Origin that the app's
// own page sends.
const httplib::Headers kAppOrigin = {{"Origin", "lgv://localhost"}};

// Any 2xx counts as a preflight answer, and the allowed methods and headers must name POST, GET,
// Authorization and Content-Type.
TEST_F(HttpRules, PreflightIsAnsweredForTheAppOrigin) {
  for (const char* path : {"/api/diagnosis/", "/api/auth/login", "/api/herbs/", "/api/insurers/plans/x"}) {
    auto r = api_->options(path, {{"Origin", "lgv://localhost"},
                                  {"Access-Control-Request-Method", "POST"},
                                  {"Access-Control-Request-Headers", "authorization, content-type"}});
    EXPECT_GE(r.status, 200) << path;
    EXPECT_LT(r.status, 300) << path;
    EXPECT_EQ(r.header("Access-Control-Allow-Origin"), "lgv://localhost") << path;
    EXPECT_NE(r.header("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    EXPECT_NE(r.header("Access-Control-Allow-Methods").find("GET"), std::string::npos);
    auto allowed = r.header("Access-Control-Allow-Headers");
    EXPECT_NE(allowed.find("Authorization"), std::string::npos);
    EXPECT_NE(allowed.find("Content-Type"), std::string::npos);
  }
}

TEST_F(HttpRules, DevelopmentServerOriginIsAllowedAndStrangersAreNot) {
  // Port 5173 on localhost is allowed as well as port 1420.
  for (const char* origin : {"http://localhost:1420", "http://127.0.0.1:1420", "http://localhost:5173"}) {
    auto dev = api_->get("/api/auth/me", {{"Origin", origin}});
    EXPECT_EQ(dev.status, 200) << origin;
    EXPECT_EQ(dev.header("Access-Control-Allow-Origin"), origin);
  }
  auto other = api_->get("/api/auth/me", {{"Origin", "https://evil.example"}});
  EXPECT_EQ(other.status, 403);  // refused outright, not only hidden from that page by the browser
  EXPECT_EQ(other.header("Access-Control-Allow-Origin"), "");
}

TEST_F(HttpRules, ErrorRepliesCarryCorsHeadersAndJsonDetail) {
  api_->clear_token();
  struct Case {
    std::string method, path, body;
    int status;
  };
  // The 2 << 20 body is 2 MiB of letters, which draws 413 rather than the 400 an invalid JSON body
  // would otherwise get.
  const Case cases[] = {
      {"GET", "/api/auth/me", "", 401},
      {"GET", "/api/no/such/operation", "", 404},
      {"POST", "/api/auth/login", "{not json", 400},
      {"POST", "/api/auth/login", std::string(2 << 20, 'a'), 413},
  };
  for (const auto& c : cases) {
    // post_raw sends the body text as given, so invalid JSON reaches the service unchanged.
    auto r = c.method == "GET" ? api_->get(c.path, kAppOrigin) : api_->post_raw(c.path, c.body, kAppOrigin);
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.header("Access-Control-Allow-Origin"), "lgv://localhost") << c.path;
    ASSERT_TRUE(r.body.is_object()) << c.path << ": " << r.raw.substr(0, 100);
    EXPECT_TRUE(r.body["detail"].is_string()) << c.path;
    EXPECT_FALSE(r.body["detail"].get<std::string>().empty()) << c.path;
    EXPECT_NE(r.header("Content-Type").find("application/json"), std::string::npos) << c.path;
  }
}

TEST_F(HttpRules, MalformedBodiesAreAnsweredWith400) {
  struct Case {
    std::string body;
    std::string detail;
  };
  // Empty and whitespace-only bodies count as missing, and non-UTF-8 bytes inside a string count
  // as invalid JSON. Valid JSON that is not an object has its own detail.
  const Case cases[] = {
      {"", "Request body is required"},
      {"   ", "Request body is required"},
      {"{\"email\": ", "Request body is not valid JSON"},
      {"{\"email\": \"a\xff\xfe@b.c\"}", "Request body is not valid JSON"},
      {"[1, 2]", "Request body must be a JSON object"},
      {"\"text\"", "Request body must be a JSON object"},
      {"null", "Request body must be a JSON object"},
  };
  for (const auto& c : cases) {
    auto r = api_->post_raw("/api/auth/login", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(r.body["detail"], c.detail) << c.body;
  }
}

TEST_F(HttpRules, DeeplyNestedBodiesAreRefusedWithoutHarm) {
  // 400000 nested arrays (800000 bytes) go to sign-in and 100000 nested objects go to diagnosis,
  // and both are refused with 400.
  std::string arrays = std::string(400000, '[') + std::string(400000, ']');
  auto r = api_->post_raw("/api/auth/login", arrays);
  EXPECT_EQ(r.status, 400);
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  objects += "1" + std::string(100000, '}');
  EXPECT_EQ(api_->post_raw("/api/diagnosis/", objects).status, 400);
  EXPECT_EQ(api_->get("/api/auth/me").status, 200);  // still serving
}

TEST_F(HttpRules, ProtectedOperationsNeedAToken) {
  api_->clear_token();
  const char* gets[] = {"/api/auth/me",
                        "/api/insurers/",
                        "/api/insurers/pacific-crest",
                        "/api/insurers/pacific-crest/plans",
                        "/api/insurers/plans/great-lakes-epo",
                        "/api/acupoints/meridians/list",
                        "/api/herbs/?",
                        "/api/formulas/?",
                        "/api/acupoints/?lang=en",
                        "/api/classics/search?q=cough&limit=10",
                        "/api/analytics/summary"};
  for (const char* p : gets) EXPECT_EQ(api_->get(p).status, 401) << p;
  const char* posts[] = {"/api/diagnosis/", "/api/translation/report", "/api/formulas/compare",
                         "/api/letters/generate"};
  // An empty object is enough, because the token check answers 401 before the body is judged.
  for (const char* p : posts) EXPECT_EQ(api_->post(p, json::object()).status, 401) << p;
}

TEST_F(HttpRules, ExactPathsAndTheBareQuestionMarkAnswerWithoutRedirect) {
  // With or without a trailing slash or a bare question mark, each path must answer 200 with a
  // JSON array directly, so a redirect status fails.
  for (const char* p : {"/api/insurers/", "/api/insurers/?", "/api/insurers", "/api/herbs/?",
                        "/api/formulas/?", "/api/acupoints/?", "/api/acupoints/meridians/list"}) {
    auto r = api_->get(p);
    EXPECT_EQ(r.status, 200) << p;
    EXPECT_TRUE(r.body.is_array()) << p;
  }
}

TEST_F(HttpRules, TestControlsForceTheNextReplyOnce) {
  // The control names the path, status and detail that the next request to that path is answered
  // with.
  auto set = api_->post("/api/test/fail-next",
                        {{"path", "/api/auth/me"}, {"status", 503}, {"detail", "Down for a moment"}});
  ASSERT_EQ(set.status, 200) << set.raw;
  auto forced = api_->get("/api/auth/me", kAppOrigin);
  EXPECT_EQ(forced.status, 503);
  EXPECT_EQ(forced.body["detail"], "Down for a moment");
  EXPECT_EQ(forced.header("Access-Control-Allow-Origin"), "lgv://localhost");
  // The request after that is served normally, so the forced reply was used only once.
  EXPECT_EQ(api_->get("/api/auth/me").status, 200);
}

TEST(HttpRulesWithoutControls, TestControlsAreAbsentByDefault) {
  Config c = test_config();
  // With test controls off, the control path is not routed at all and gets 404.
  c.test_controls = false;
  RunningService service(c);
  Api api(service.port());
  EXPECT_EQ(api.post("/api/test/fail-next", {{"path", "/api/auth/me"}, {"status", 500}}).status, 404);
}

}  // namespace
}  // namespace lgv::service::testing
