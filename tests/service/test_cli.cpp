// The executable: its start line, its failures, and --verify.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>

#include "raw_client.h"
#include "service_fixture.h"

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace lgv::service::testing {
namespace {

// A child process of the service with its stderr captured.
class Child {
 public:
  // The pipe's write end becomes the child's stderr, and its read end is closed in the child. The
  // parent then closes its own write end, so a read returns end-of-file once the child exits.
  explicit Child(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    // argv[0] is the executable path, followed by the given arguments. argv points into all, so
    // all must outlive the spawn.
    std::vector<std::string> all = {LGV_SERVICE_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, LGV_SERVICE_EXE, &fa, nullptr, argv.data(), environ) != 0)
      throw std::runtime_error("spawn");
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    err_ = fds[0];
  }
  ~Child() {
    // A child not yet reaped by wait_exit is killed and reaped here, so no process outlives the
    // test.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(err_);
  }
  // Reads stderr until a line matching `re` arrives or the process ends (or 10 s pass).
  std::string wait_for_line(const std::regex& re) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      auto nl = buffer_.find('\n');
      // Whole lines are moved from buffer_ into seen_ first, so lines read during an earlier call
      // are matched before waiting for more.
      while (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        seen_ += line + "\n";
        if (std::regex_search(line, re)) return line;
        nl = buffer_.find('\n');
      }
      pollfd p{err_, POLLIN, 0};
      // Polling in 100 ms steps lets the 10 s deadline be rechecked while the child is silent. A
      // read returning zero means the child's stderr has closed.
      if (poll(&p, 1, 100) > 0) {
        char buf[4096];
        ssize_t n = read(err_, buf, sizeof buf);
        if (n <= 0) break;
        buffer_.append(buf, static_cast<std::size_t>(n));
      }
    }
    // A trailing partial line still goes into seen_ so that failure messages show it.
    seen_ += buffer_;
    return {};
  }
  int wait_exit() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // Clearing pid_ stops the destructor from killing a process that has already been reaped.
    pid_ = -1;
    // A child ended by a signal gives -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void terminate() { kill(pid_, SIGTERM); }
  const std::string& seen() const { return seen_; }

 private:
  pid_t pid_ = -1;
  int err_ = -1;
  std::string buffer_;
  std::string seen_;
};

int port_of(const std::string& line) {
  std::smatch m;
  std::regex re(R"(127\.0\.0\.1:(\d+)/api)");
  return std::regex_search(line, m, re) ? std::stoi(m[1]) : 0;
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = make_temp_dir(); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Tests edit these by position: index 1 is the port value, index 5 the reference folder, and the
  // last entry is --quiet.
  std::vector<std::string> base_args() {
    return {"--port",
            "0",
            "--data",
            (dir_ / "data").string(),
            "--reference",
            LGV_SERVICE_DATA_DIR,
            "--insecure-fast-hash",
            "--quiet"};
  }
  std::filesystem::path dir_;
};

TEST_F(Cli, PrintsWhereItListensServesAndStopsOnTerm) {
  Child c(base_args());
  auto line = c.wait_for_line(std::regex("listening on"));
  ASSERT_FALSE(line.empty()) << c.seen();
  int port = port_of(line);
  ASSERT_GT(port, 0) << line;
  {
    Api api(port);
    // A 401 without a token shows that the server answers real requests.
    EXPECT_EQ(api.get("/api/auth/me").status, 401);
  }
  c.terminate();
  EXPECT_EQ(c.wait_exit(), 0);
}

TEST_F(Cli, ALongPathIsMatchedWithinASmallStack) {
  // Every thread of the child gets a 1 MiB stack: matching a path must not take stack by its length.
  rlimit saved{};
  // The limit is lowered only around the spawn. The child inherits it, and restoring it at once
  // leaves this process as it was.
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 1 << 20;
  ASSERT_EQ(setrlimit(RLIMIT_STACK, &small), 0);
  auto child = std::make_unique<Child>(base_args());
  ASSERT_EQ(setrlimit(RLIMIT_STACK, &saved), 0);
  int port = port_of(child->wait_for_line(std::regex("listening on")));
  ASSERT_GT(port, 0) << child->seen();
  for (const char* route : {"/api/insurers/plans/", "/api/insurers/", "/api/no/such/"}) {
    RawConnection client(port);
    // Each request carries about 16 KB of path. Any status passes as long as a reply arrives.
    ASSERT_TRUE(client.send_all("GET " + std::string(route) + std::string(16200, 'a') +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    auto reply = client.read_reply(std::chrono::seconds(5));
    EXPECT_GT(reply.status, 0) << route << ": no reply; " << child->seen();
  }
  Api api(port);
  EXPECT_EQ(api.get("/api/auth/me").status, 401);  // still serving
}

TEST_F(Cli, RequestLinesHoldNoTokensPasswordsQueriesOrPatientData) {
  auto args = base_args();
  args.pop_back();  // without --quiet: one line per request
  Child c(args);
  int port = port_of(c.wait_for_line(std::regex("listening on")));
  ASSERT_GT(port, 0) << c.seen();
  std::string token;
  {
    Api api(port);
    token = api.sign_up("log@clinic.example", "secret-password-123");
    // A query string, a patient's complaint and history, and a failed sign-in all pass through the
    // request log.
    api.get("/api/herbs/?q=confidential-query");
    api.post("/api/diagnosis/", {{"chief_complaint", "PatientSecretComplaint 腰痛"},
                                 {"patient_history", "HistorySecret"},
                                 {"is_pregnant", false}});
    api.post("/api/auth/login", {{"email", "log@clinic.example"}, {"password", "wrong-password-xyz"}});
  }
  // Waiting for the last request's line before stopping keeps the check from racing the log
  // output.
  c.wait_for_line(std::regex("POST /api/auth/login 401"));
  c.terminate();
  c.wait_exit();
  const std::string& log = c.seen();
  EXPECT_NE(log.find("GET /api/herbs/ 200"), std::string::npos) << log;
  for (const std::string& secret :
       {token, std::string("secret-password-123"), std::string("wrong-password-xyz"),
        std::string("confidential-query"), std::string("PatientSecretComplaint"),
        std::string("HistorySecret"), std::string("log@clinic.example")})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(Cli, BindFailureIsReported) {
  // A listener on a system-chosen loopback port holds that port, and getsockname reads which port
  // it got.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(s, 1), 0);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  auto args = base_args();
  // The child is pointed at the occupied port, so it must report the failure and exit with 1. The
  // socket stays open until the child has exited.
  args[1] = std::to_string(ntohs(a.sin_port));
  Child c(args);
  auto line = c.wait_for_line(std::regex("cannot listen"));
  EXPECT_FALSE(line.empty()) << c.seen();
  EXPECT_EQ(c.wait_exit(), 1);
  close(s);
}

TEST_F(Cli, BadReferenceFileIsNamed) {
  auto ref = dir_ / "ref";
  std::filesystem::copy(LGV_SERVICE_DATA_DIR, ref);
  // Replacing insurers.json with an entry whose plans is a number must make startup fail with
  // status 1 and a message naming the file.
  std::ofstream(ref / "insurers.json") << "[{\"id\": \"x\", \"name\": \"X\", \"plans\": 3}]";
  auto args = base_args();
  args[5] = ref.string();
  Child c(args);
  auto line = c.wait_for_line(std::regex("bad reference data"));
  EXPECT_NE(line.find("insurers.json"), std::string::npos) << c.seen();
  EXPECT_EQ(c.wait_exit(), 1);
}

TEST_F(Cli, CommandLineMistakesExitWithUsageStatus) {
  // Each list is passed alone, without base_args, and every one must end with usage status 2.
  for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"},
                                        {"--port", "http"},
                                        {"--host", "0.0.0.0"},
                                        {"--cert", "only-cert.pem"},
                                        {"--head-timeout", "0"},
                                        {"--idle-timeout", "soon"},
                                        {"--max-connections-per-client", "-1"}}) {
    Child c(args);
    EXPECT_EQ(c.wait_exit(), 2) << args[0];
  }
}

// Three runs share one data folder: the first registers an account, the --verify runs mark it, and
// a third run sees the change.
TEST_F(Cli, VerifyMarksAnAccount) {
  std::string token;
  {
    Child c(base_args());
    int port = port_of(c.wait_for_line(std::regex("listening on")));
    ASSERT_GT(port, 0);
    {
      Api api(port);
      api.sign_up("verify@clinic.example");
      EXPECT_EQ(api.get("/api/auth/me").body["is_verified"], false);
    }
    c.terminate();
    c.wait_exit();
  }
  {
    // The email is given in a different case and must still match. An unknown email exits with 1.
    Child v({"--data", (dir_ / "data").string(), "--verify", "Verify@Clinic.example"});
    EXPECT_EQ(v.wait_exit(), 0);
    Child missing({"--data", (dir_ / "data").string(), "--verify", "nobody@clinic.example"});
    EXPECT_EQ(missing.wait_exit(), 1);
  }
  Child c(base_args());
  int port = port_of(c.wait_for_line(std::regex("listening on")));
  Api api(port);
  auto login =
      api.post("/api/auth/login", {{"email", "verify@clinic.example"}, {"password", "correct horse"}});
  api.set_token(login.body["access_token"]);
  EXPECT_EQ(api.get("/api/auth/me").body["is_verified"], true);
}

}  // namespace
}  // namespace lgv::service::testing

namespace lgv::service::testing {
namespace {

TEST(Https, ServesTlsWithAGivenCertificateAndKey) {
  auto dir = make_temp_dir();
  std::string cmd =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-keyout '" +
      (dir / "key.pem").string() + "' -out '" + (dir / "cert.pem").string() + "' >/dev/null 2>&1";
  // Makes a one-day self-signed key pair with the openssl command, and skips the test where that
  // command fails.
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl is not available to make a test certificate";
  Config c = test_config();
  c.cert_file = dir / "cert.pem";
  c.key_file = dir / "key.pem";
  {
    RunningService service(c);
    httplib::SSLClient client("127.0.0.1", service.port());
    // The certificate is self-signed, so verification is turned off.
    client.enable_server_certificate_verification(false);
    auto r = client.Get("/api/auth/me");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 401);
    // Plain HTTP on the TLS port gets no answer.
    httplib::Client plain("127.0.0.1", service.port());
    plain.set_read_timeout(2, 0);
    auto p = plain.Get("/api/auth/me");
    // No result at all, or any status other than 401, passes.
    EXPECT_TRUE(!p || p->status != 401);
  }
  c.key_file = dir / "missing.pem";
  // A missing key file must make create fail with a message about the certificate; it gets its own
  // data folder inside dir.
  auto broken = Service::create([&] {
    Config b = c;
    b.data_dir = dir / "data";
    return b;
  }());
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("certificate"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lgv::service::testing
