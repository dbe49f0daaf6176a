#pragma once
// An in-process lingvale-service on a free loopback port with a fresh data folder, and a client.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "http_server.h"
#include "options.h"

namespace lgv::service::testing {

using nlohmann::json;

std::filesystem::path make_temp_dir();

class RunningService {
 public:
  explicit RunningService(Config config);
  ~RunningService();
  int port() const { return port_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }

 private:
  std::filesystem::path data_dir_;
  std::unique_ptr<Service> service_;
  std::thread thread_;
  int port_ = 0;
};

// Defaults for tests: fast hashes, no request lines, test controls on.
Config test_config();

struct Response {
  int status = 0;
  json body;
  std::string raw;
  httplib::Headers headers;
  std::string header(const std::string& key) const;
};

class Api {
 public:
  explicit Api(int port) : client_("127.0.0.1", port) {
    client_.set_keep_alive(true);
    client_.set_tcp_nodelay(true);
    // A reply is waited for as long as the service works on it (a real password hash on a loaded
    // machine takes seconds); the deadline only ends a test whose service hangs. The service's own
    // deadlines are tested with raw connections.
    client_.set_read_timeout(std::chrono::minutes(2));
    client_.set_write_timeout(std::chrono::minutes(2));
  }
  void set_token(std::string t) { token_ = std::move(t); }
  void clear_token() { token_.clear(); }
  Response get(const std::string& path, httplib::Headers extra = {});
  Response post(const std::string& path, const json& body, httplib::Headers extra = {});
  Response post_raw(const std::string& path, const std::string& body, httplib::Headers extra = {});
  Response options(const std::string& path, httplib::Headers extra = {});
  // Registers an account and signs it in; the token is kept for later requests.
  std::string sign_up(const std::string& email, const std::string& password = "correct horse",
                      const std::string& name = "Dr Lin");

 private:
  httplib::Headers headers(httplib::Headers extra) const;
  httplib::Client client_;
  std::string token_;
};

// One service for a whole test suite (fixture), with a signed-in client.
class ServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  static std::unique_ptr<RunningService> service_;
  std::unique_ptr<Api> api_;
  static std::string token_;
};

}  // namespace lgv::service::testing
