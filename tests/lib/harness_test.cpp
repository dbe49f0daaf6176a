// End to end through the built `lgv-harness stdio`: one request a line in, one envelope out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "temp_dir.hpp"

namespace lgv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// exit_code stays -1 when the harness could not start or did not exit normally; lines are stdout
// split at newlines, err is all of stderr.
struct HarnessRun {
  int exit_code = -1;
  std::vector<std::string> lines;
  std::string err;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class Harness : public ::testing::Test {
 protected:
  // Runs the harness once over `requests` with only the environment given here.
  HarnessRun run_harness(const std::vector<std::string>& requests, std::vector<std::string> env = {}) {
    // Input and output go through files rather than pipes, so the child never blocks on a full
    // pipe, and both outputs are read after it exits.
    const fs::path in = tmp.path() / "in.txt", out = tmp.path() / "out.txt", errf = tmp.path() / "err.txt";
    {
      std::ofstream f(in);
      // Each request is followed by '\n', so the harness reads exactly one request per line and
      // then end of file.
      for (const auto& r : requests) f << r << '\n';
    }
    // The default environment holds only the data home inside the temporary folder and a PATH that
    // finds the stub opener first; nothing else is inherited from the test process.
    if (env.empty())
      env = {"XDG_DATA_HOME=" + tmp.path().string(), "PATH=" + stub_dir().string() + ":/usr/bin:/bin"};
    std::vector<char*> envp;
    // envp points into the strings of `env`, which outlives the spawn.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // LGV_HARNESS_PATH is a macro that must be defined at build time with the harness executable's
    // path.
    std::string prog = LGV_HARNESS_PATH, mode = "stdio";
    char* argv[] = {prog.data(), mode.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptors 0, 1 and 2 are opened on the three files before the program starts.
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errf.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    HarnessRun result;
    // posix_spawn returns an error number instead of setting errno; any nonzero value means the
    // harness never ran.
    const int rc = posix_spawn(&pid, prog.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      ADD_FAILURE() << "cannot start " << prog;
      return result;
    }
    int status = 0;
    // Blocks until the harness exits, which it does after reading end of file on its input.
    waitpid(pid, &status, 0);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(slurp(out));
    // getline drops each newline, so every entry of `lines` is one envelope's text.
    for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
    result.err = slurp(errf);
    return result;
  }

  // A stand-in for xdg-open that records its arguments.
  fs::path stub_dir() {
    // The stub folder is created at most once per test.
    const fs::path dir = tmp.path() / "bin";
    if (!fs::exists(dir)) {
      fs::create_directories(dir);
      // The script writes its argument count, then each argument on its own line, into a .part
      // file and renames it into place, so opened.txt only ever appears complete.
      std::ofstream(dir / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                             (tmp.path() / "opened.txt").string() + ".part\"\nmv \"" +
                                             (tmp.path() / "opened.txt").string() + ".part\" \"" +
                                             (tmp.path() / "opened.txt").string() + "\"\n";
      // owner_all gives mode 0700, which makes the script executable.
      fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    }
    return dir;
  }

  test::TempDir tmp;
};

TEST_F(Harness, AnswersOneEnvelopePerLine) {
  // There are ten requests, including one empty line; only nine envelopes are expected, because a
  // blank line gets no answer.
  auto r = run_harness({
      R"({"cmd":"plugin:event|listen","args":{}})",
      R"({"cmd":"List_patients","args":{}})",
      "",
      R"({"cmd":"get_patient","args":{"id":5}})",
      R"({"cmd":"save_claim_file","args":{"patientId":"p1","filename":"c.x12","content":"ISA*00~\n王"}})",
      R"({"cmd":"read_claim_file","args":{"patientId":"p1","filename":"c.x12"}})",
      R"({"cmd":"save_claim_file","args":{"patientId":"p1","filename":"../x","content":"x"}})",
      R"({"cmd":"delete_claim_file","args":{"patientId":"p1","filename":"c.x12"}})",
      R"({"cmd":"list_claim_files","args":{"patientId":"p1"}})",
      "garbage",
  });
  // Failed requests are answered with error envelopes; they do not end the run or change the exit
  // code.
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string data = (tmp.path() / "com.lingvale.desktop").string();
  // Expected in order: a plugin command refused by the ACL, a command name that differs only in
  // case not found, a wrongly typed argument, the saved path, UTF-8 content read back, a refused
  // name, delete and list results, and text that is not JSON.
  const std::vector<std::string> expected = {
      R"({"ok":false,"error":"Command plugin:event|listen not allowed by ACL"})",
      R"({"ok":false,"error":"Command List_patients not found"})",
      R"({"ok":false,"error":"invalid args `id` for command `get_patient`: invalid type: integer `5`, expected a string"})",
      R"({"ok":true,"value":")" + data + R"(/claims/p1/c.x12"})",
      R"({"ok":true,"value":"ISA*00~\n王"})",
      R"({"ok":false,"error":"\"../x\" is not a valid file or folder name"})",
      R"({"ok":true,"value":null})",
      R"({"ok":true,"value":[]})",
      R"({"ok":false,"error":"invalid request: not JSON"})",
  };
  EXPECT_EQ(r.lines, expected);
  // The database file is created in the data folder during the run.
  EXPECT_TRUE(fs::exists(data + "/lgv_patients.db"));
}

TEST_F(Harness, RecordsRoundTrip) {
  auto r = run_harness({
      R"({"cmd":"create_patient","args":{"data":{"name":"王芳","notes":"a\"b"}}})",
      R"({"cmd":"get_patient_count","args":{}})",
      R"({"cmd":"list_patients","args":{}})",
  });
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 3u);
  auto created = json::parse(r.lines[0]);
  ASSERT_EQ(created["ok"], true) << r.lines[0];
  EXPECT_EQ(created["value"]["name"], "王芳");
  // The created record carries a 36-character string id chosen by the store.
  EXPECT_EQ(created["value"]["id"].get<std::string>().size(), 36u);
  EXPECT_EQ(r.lines[1], R"({"ok":true,"value":1})");
  auto listed = json::parse(r.lines[2]);
  // The listing holds exactly the created record, field for field.
  EXPECT_EQ(listed["value"], json::array({created["value"]}));
}

TEST_F(Harness, OpensTheFolderWithoutAShellAndWithoutWaiting) {
  // Spaces and shell syntax reach the opener as one argument, unexpanded.
  const std::string id = "p 1;$(echo x)&'q'";
  // Building the request with the JSON library escapes the id correctly.
  json request;
  request["cmd"] = "open_claim_folder";
  request["args"]["patientId"] = id;
  auto r = run_harness({request.dump()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.lines, std::vector<std::string>{R"({"ok":true,"value":null})"});
  const fs::path folder = tmp.path() / "com.lingvale.desktop" / "claims" / id;
  // The command creates the patient folder before opening it.
  EXPECT_TRUE(fs::is_directory(folder));
  // The opener runs on its own; wait for its record.
  const fs::path opened = tmp.path() / "opened.txt";
  // Polls up to 200 times at 25 ms, about 5 seconds, because the reply does not wait for the
  // opener.
  for (int i = 0; i < 200 && !fs::exists(opened); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  // "1" is the argument count: the stub received one argument, the folder path unsplit.
  EXPECT_EQ(slurp(opened), "1\n" + folder.string() + "\n");
}

TEST_F(Harness, OpenerMissing) {
  // PATH names a folder that does not exist, so no opener is found; ENOENT comes back as an error
  // envelope while the run still exits 0.
  auto r = run_harness({R"({"cmd":"open_claim_folder","args":{"patientId":"p1"}})"},
                       {"XDG_DATA_HOME=" + tmp.path().string(), "PATH=" + (tmp.path() / "empty").string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.lines,
            std::vector<std::string>{R"j({"ok":false,"error":"No such file or directory (os error 2)"})j"});
}

TEST_F(Harness, SetupFailureEndsTheRun) {
  // A relative data home is refused at setup, so the harness exits with 1 before answering any
  // request.
  auto r = run_harness({R"({"cmd":"list_patients"})"}, {"XDG_DATA_HOME=relative", "PATH=/usr/bin"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.lines.empty());
  // rfind with position 0 checks that stderr starts with this text.
  EXPECT_EQ(r.err.rfind("Failed to get app data directory", 0), 0u) << r.err;
}

}  // namespace
}  // namespace lgv
