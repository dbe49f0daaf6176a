/*
 * Runs the service inside the test process. RunningService gives it a fresh temporary data folder,
 * binds it, and serves on a background thread until it is destroyed. Api wraps an httplib client
 * that adds the JSON content type and any bearer token, and turns each result into a Response.
 * ServiceTest shares one service and one signed-up token across a suite, and gives each test its
 * own Api.
 */
#include "service_fixture.h"

#include <cstdlib>
#include <random>

namespace lgv::service::testing {

std::filesystem::path make_temp_dir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (int i = 0; i < 100; ++i) {
    auto p = base / ("lgv-service-test-" + std::to_string(rd()));
    std::error_code ec;
    // create_directory returns false when the name already exists, so a collision draws another
    // random name, up to 100 tries.
    if (std::filesystem::create_directory(p, ec)) return p;
  }
  throw std::runtime_error("cannot create a temporary folder");
}

Config test_config() {
  Config c;
  c.host = "127.0.0.1";
  c.port = 0;
  c.reference_dir = LGV_SERVICE_DATA_DIR;
  c.fast_hash = true;
  c.quiet = true;
  c.test_controls = true;
  return c;
}

RunningService::RunningService(Config config) {
  data_dir_ = make_temp_dir();
  config.data_dir = data_dir_;
  auto s = Service::create(config);
  if (!s) throw std::runtime_error(s.error());
  service_ = std::move(*s);
  // Binding before the thread starts means port_ is known when the constructor returns, which
  // matters because test_config asks for port 0.
  auto port = service_->bind();
  if (!port) throw std::runtime_error(port.error());
  port_ = *port;
  thread_ = std::thread([this] { service_->run(); });
}

RunningService::~RunningService() {
  // stop comes first because run only returns after it. The service is destroyed before its folder
  // is removed, and the error_code overload keeps a failed removal from throwing inside a
  // destructor.
  service_->stop();
  if (thread_.joinable()) thread_.join();
  service_.reset();
  std::error_code ec;
  std::filesystem::remove_all(data_dir_, ec);
}

std::string Response::header(const std::string& key) const {
  auto it = headers.find(key);
  return it == headers.end() ? std::string() : it->second;
}

namespace {
Response convert(const httplib::Result& r) {
  Response out;
  if (!r) {
    // No result means no reply at all; -1 follows the same convention as RawReply.
    out.status = -1;
    return out;
  }
  out.status = r->status;
  out.raw = r->body;
  out.headers = r->headers;
  // Parsing without exceptions leaves a discarded value for a body that is not JSON, while raw
  // keeps the text for failure messages.
  out.body = json::parse(r->body, nullptr, false);
  return out;
}
}  // namespace

httplib::Headers Api::headers(httplib::Headers extra) const {
  httplib::Headers h = {{"Content-Type", "application/json"}};
  if (!token_.empty()) h.emplace("Authorization", "Bearer " + token_);
  // Headers is a multimap, so an extra header with a name already present is added beside the
  // default rather than replacing it.
  for (auto& [k, v] : extra) h.emplace(k, v);
  return h;
}

Response Api::get(const std::string& path, httplib::Headers extra) {
  return convert(client_.Get(path, headers(std::move(extra))));
}

Response Api::post(const std::string& path, const json& body, httplib::Headers extra) {
  return post_raw(path, body.dump(), std::move(extra));
}

Response Api::post_raw(const std::string& path, const std::string& body, httplib::Headers extra) {
  return convert(client_.Post(path, headers(std::move(extra)), body, "application/json"));
}

Response Api::options(const std::string& path, httplib::Headers extra) {
  // Only the given headers are sent here, with neither the JSON type nor the token.
  return convert(client_.Options(path, std::move(extra)));
}

std::string Api::sign_up(const std::string& email, const std::string& password, const std::string& name) {
  auto reg = post("/api/auth/register", {{"email", email}, {"password", password}, {"name", name}});
  EXPECT_EQ(reg.status, 201) << reg.raw;
  auto login = post("/api/auth/login", {{"email", email}, {"password", password}});
  EXPECT_EQ(login.status, 200) << login.raw;
  // EXPECT rather than ASSERT lets the calling test go on. A failed login leaves the token empty.
  token_ = login.body.value("access_token", "");
  return token_;
}

std::unique_ptr<RunningService> ServiceTest::service_;
std::string ServiceTest::token_;

void ServiceTest::SetUpTestSuite() {
  service_ = std::make_unique<RunningService>(test_config());
  Api api(service_->port());
  // This runs once per suite, so every test in the suite shares this account.
  token_ = api.sign_up("suite@clinic.example");
}

void ServiceTest::TearDownTestSuite() {
  service_.reset();
}

void ServiceTest::SetUp() {
  // A fresh client per test keeps a token change in one test from leaking into the next.
  api_ = std::make_unique<Api>(service_->port());
  api_->set_token(token_);
}

}  // namespace lgv::service::testing
