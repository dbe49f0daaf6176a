// Accounts: registration, sign-in, the profile, tokens and the sign-in limits.
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "service_fixture.h"

namespace lgv::service::testing {
namespace {

// Each test gets its own service with low limits: 3 failed sign-ins per email and 6 per address.
// Every request here comes from 127.0.0.1.
class AuthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config c = test_config();
    c.sign_in.max_failures_per_email = 3;
    c.sign_in.max_failures_per_address = 6;
    service_ = std::make_unique<RunningService>(c);
    api_ = std::make_unique<Api>(service_->port());
  }
  std::unique_ptr<RunningService> service_;
  std::unique_ptr<Api> api_;
};

TEST_F(AuthTest, RegisterThenSignInThenProfile) {
  auto reg = api_->post("/api/auth/register",
                        {{"email", "mei@clinic.example"}, {"password", "12345678"}, {"name", "Dr Mei Chen"}});
  ASSERT_EQ(reg.status, 201) << reg.raw;
  EXPECT_EQ(reg.body["email"], "mei@clinic.example");
  EXPECT_EQ(reg.body["is_verified"], false);

  auto login = api_->post("/api/auth/login", {{"email", "mei@clinic.example"}, {"password", "12345678"}});
  ASSERT_EQ(login.status, 200) << login.raw;
  std::string token = login.body["access_token"];
  EXPECT_GE(token.size(), 43u);  // 256 bits in base64 and a prefix

  api_->set_token(token);
  auto me = api_->get("/api/auth/me");
  ASSERT_EQ(me.status, 200) << me.raw;
  EXPECT_EQ(me.body["name"], "Dr Mei Chen");
  EXPECT_EQ(me.body["email"], "mei@clinic.example");
  EXPECT_EQ(me.body["is_verified"], false);
  EXPECT_FALSE(me.body.contains("password_hash"));
}

TEST_F(AuthTest, EmailIsCaseInsensitiveAndTakenOnce) {
  ASSERT_EQ(api_->post("/api/auth/register",
                       {{"email", "Lee@Clinic.example"}, {"password", "abcdefgh"}, {"name", "Lee"}})
                .status,
            201);
  // Registering again with only the case changed must collide, and signing in with a third casing
  // must succeed.
  auto again = api_->post("/api/auth/register",
                          {{"email", "lee@clinic.example"}, {"password", "abcdefgh"}, {"name", "L"}});
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.body["detail"], "An account with this email already exists");
  EXPECT_EQ(api_->post("/api/auth/login", {{"email", "LEE@clinic.example"}, {"password", "abcdefgh"}}).status,
            200);
}

TEST_F(AuthTest, RegistrationRejectsBadFields) {
  struct Case {
    json body;
    std::string detail;
  };
  // Each case breaks one field. "a@b" has an @ but no dot after it, "1234567" is one character
  // short of eight, and 2000 characters pass the minimum but exceed the maximum.
  const Case cases[] = {
      {{{"password", "abcdefgh"}, {"name", "A"}}, "Email is required"},
      {{{"email", "no-at-sign"}, {"password", "abcdefgh"}, {"name", "A"}}, "Enter a valid email address"},
      {{{"email", "a@b"}, {"password", "abcdefgh"}, {"name", "A"}}, "Enter a valid email address"},
      {{{"email", 7}, {"password", "abcdefgh"}, {"name", "A"}}, "Email must be text"},
      {{{"email", "a@b.example"}, {"password", "1234567"}, {"name", "A"}},
       "Password must be at least 8 characters"},
      {{{"email", "a@b.example"}, {"password", std::string(2000, 'x')}, {"name", "A"}},
       "Password is too long"},
      {{{"email", "a@b.example"}, {"password", "abcdefgh"}}, "Name is required"},
      {{{"email", "a@b.example"}, {"password", "abcdefgh"}, {"name", "   "}}, "Name is required"},
  };
  // EXPECT keeps the loop going, so one run reports every failing case, each labelled with its
  // body. In the test after this loop, the eight non-ASCII characters take 24 bytes in UTF-8.
  for (const auto& c : cases) {
    auto r = api_->post("/api/auth/register", c.body);
    EXPECT_EQ(r.status, 400) << c.body.dump();
    EXPECT_EQ(r.body["detail"], c.detail) << c.body.dump();
  }
  // Eight characters that are not ASCII count as eight.
  EXPECT_EQ(api_->post("/api/auth/register",
                       {{"email", "zh@b.example"}, {"password", "青岚青岚青岚青岚"}, {"name", "王"}})
                .status,
            201);
}

TEST_F(AuthTest, WrongPasswordAndUnknownEmailGetTheSameAnswer) {
  api_->sign_up("known@clinic.example", "right-password");
  api_->clear_token();
  auto wrong =
      api_->post("/api/auth/login", {{"email", "known@clinic.example"}, {"password", "wrong-password"}});
  auto unknown =
      api_->post("/api/auth/login", {{"email", "nobody@clinic.example"}, {"password", "wrong-password"}});
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(unknown.status, 401);
  // Identical bodies mean the answer cannot tell a caller whether an email has an account.
  EXPECT_EQ(wrong.body, unknown.body);
  EXPECT_EQ(wrong.body["detail"], "Incorrect email or password");
}

TEST_F(AuthTest, BadTokensAreRefused) {
  api_->sign_up("tok@clinic.example");
  struct Case {
    std::string header;
    std::string detail;
  };
  // Missing, non-Bearer and empty Bearer credentials count as absent, while a well-formed but
  // unknown token is reported as invalid.
  const Case cases[] = {
      {"", "Not authenticated"},
      {"Basic dXNlcjpwYXNz", "Not authenticated"},
      {"Bearer ", "Not authenticated"},
      {"Bearer lgv_not-a-real-token", "Invalid or expired token"},
  };
  for (const auto& c : cases) {
    // Clearing the token means only the case's own header is sent, or none at all when it is
    // empty.
    api_->clear_token();
    httplib::Headers h;
    if (!c.header.empty()) h.emplace("Authorization", c.header);
    auto r = api_->get("/api/auth/me", h);
    EXPECT_EQ(r.status, 401) << c.header;
    EXPECT_EQ(r.body["detail"], c.detail) << c.header;
    // Every 401 here must also carry the Bearer challenge header.
    EXPECT_EQ(r.header("WWW-Authenticate"), "Bearer");
  }
}

TEST_F(AuthTest, EachSignInGetsItsOwnTokenAndBothWork) {
  std::string first = api_->sign_up("two@clinic.example", "password-2");
  auto second = api_->post("/api/auth/login", {{"email", "two@clinic.example"}, {"password", "password-2"}});
  ASSERT_EQ(second.status, 200);
  // Two sign-ins give distinct tokens, and the loop checks that the first one still works after
  // the second was issued.
  EXPECT_NE(first, second.body["access_token"].get<std::string>());
  for (const std::string& t : {first, second.body["access_token"].get<std::string>()}) {
    api_->set_token(t);
    EXPECT_EQ(api_->get("/api/auth/me").status, 200);
  }
}

std::string read_file(const std::filesystem::path& p) {
  // Binary mode keeps the bytes as they are stored, so database files are searched byte for byte.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(AuthTest, DatabaseHoldsNeitherPasswordNorToken) {
  const std::string password = "plain-text-password";
  std::string token = api_->sign_up("store@clinic.example", password);
  ASSERT_FALSE(token.empty());
  std::string all;
  // Every file in the data folder is searched, not only the database, so files written beside it
  // are checked as well.
  for (const auto& entry : std::filesystem::directory_iterator(service_->data_dir()))
    all += read_file(entry.path());
  EXPECT_EQ(all.find(password), std::string::npos);
  EXPECT_EQ(all.find(token), std::string::npos);
  EXPECT_EQ(all.find(token.substr(4)), std::string::npos);  // nor the random part alone

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((service_->data_dir() / "service.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT password_hash FROM users", -1, &st, nullptr);
  // The service is new to this test, so the users table holds exactly this one account.
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  std::string hash = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  // The stored value must be in Argon2id's encoded form even with test_config's fast hashing.
  EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
}

TEST_F(AuthTest, RepeatedFailuresLockTheEmailButNotOthers) {
  api_->sign_up("target@clinic.example", "the-password");
  api_->sign_up("other@clinic.example", "the-password");
  api_->clear_token();
  // Three wrong passwords reach max_failures_per_email, and each still gets a plain 401. Three
  // failures stay below the address limit of 6, so any lock that follows comes from the email
  // count.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(
        api_->post("/api/auth/login", {{"email", "target@clinic.example"}, {"password", "guess"}}).status,
        401);
  // Locked now, even with the right password.
  auto locked =
      api_->post("/api/auth/login", {{"email", "target@clinic.example"}, {"password", "the-password"}});
  EXPECT_EQ(locked.status, 429);
  // Only the start of the detail is fixed, so the rest of the message may vary.
  EXPECT_TRUE(locked.body["detail"].get<std::string>().starts_with("Too many failed sign-in attempts"))
      << locked.raw;
  // The other account still signs in.
  EXPECT_EQ(
      api_->post("/api/auth/login", {{"email", "other@clinic.example"}, {"password", "the-password"}}).status,
      200);
}

TEST_F(AuthTest, FailuresFromOneAddressAreLimitedAcrossEmails) {
  api_->sign_up("spray@clinic.example", "the-password");
  api_->clear_token();
  // Six different emails fail once each. That is far below the per-email limit of 3 but reaches
  // the per-address limit of 6.
  for (int i = 0; i < 6; ++i)
    api_->post("/api/auth/login",
               {{"email", "guess" + std::to_string(i) + "@clinic.example"}, {"password", "x"}});
  auto r = api_->post("/api/auth/login", {{"email", "spray@clinic.example"}, {"password", "the-password"}});
  // The seventh request is refused even though its email has no failures and its password is
  // right.
  EXPECT_EQ(r.status, 429);
}

TEST_F(AuthTest, SuccessfulSignInClearsTheEmailsFailures) {
  api_->sign_up("reset@clinic.example", "the-password");
  api_->clear_token();
  // Each round has 2 failures and then a success. If a success did not clear the count, the second
  // round's success would follow 4 failures and be locked. 4 stays below the address limit of 6,
  // so only the email count could block it.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(
          api_->post("/api/auth/login", {{"email", "reset@clinic.example"}, {"password", "nope"}}).status,
          401);
    EXPECT_EQ(api_->post("/api/auth/login", {{"email", "reset@clinic.example"}, {"password", "the-password"}})
                  .status,
              200);
  }
}

}  // namespace
}  // namespace lgv::service::testing
