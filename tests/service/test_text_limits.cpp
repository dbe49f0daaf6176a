// Length limits count characters, as the person typing does: a Chinese text may be as long as an
// English one, though each of its characters takes three bytes.
#include <functional>

#include "service_fixture.h"

namespace lgv::service::testing {
namespace {

using TextLimits = ServiceTest;

// Joins n copies of unit; with a three-byte character such as 中, n characters make 3n bytes.
std::string repeat(const std::string& unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

// Escapes every byte as %XX, ASCII ones too, so the query carries the UTF-8 bytes exactly; one 中
// becomes three escapes.
std::string percent_encoded(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

TEST_F(TextLimits, EveryLimitCountsCharactersNotBytes) {
  int accounts = 0;
  // Each call gives a new address (limits1@..., limits2@...), so no registration fails as a
  // duplicate of an earlier try.
  auto fresh_email = [&] { return "limits" + std::to_string(++accounts) + "@clinic.example"; };
  // One row per limited field: its limit in characters, how to send a text in it, the status for
  // an accepted text and the detail for a too-long one.
  struct Limit {
    const char* field;
    std::size_t max;
    std::function<Response(Api&, const std::string&)> send;
    int ok_status;
    std::string too_long;
  };
  const Limit limits[] = {
      {"herb search", 200,
       [](Api& a, const std::string& t) { return a.get("/api/herbs/?q=" + percent_encoded(t)); }, 200,
       "Search text is too long"},
      {"classics search", 200,
       [](Api& a, const std::string& t) { return a.get("/api/classics/search?q=" + percent_encoded(t)); },
       200, "Search text is too long"},
      {"account name", 200,
       [&](Api& a, const std::string& t) {
         return a.post("/api/auth/register",
                       {{"email", fresh_email()}, {"password", "long enough"}, {"name", t}});
       },
       201, "Name is too long"},
      {"password", 1024,
       [&](Api& a, const std::string& t) {
         return a.post("/api/auth/register", {{"email", fresh_email()}, {"password", t}, {"name", "N"}});
       },
       201, "Password is too long"},
      {"email", 254,
       [](Api& a, const std::string& t) {
         // t is 3 bytes per character, so cutting 3*14 bytes drops 14 characters, and
         // "@b.example.org" adds 14 back: for 254 that is 240 中 plus the domain, exactly 254
         // characters.
         return a.post("/api/auth/register", {{"email", t.substr(0, t.size() - 3 * 14) + "@b.example.org"},
                                              {"password", "long enough"},
                                              {"name", "N"}});
       },
       201, "Enter a valid email address"},
      {"chief complaint", 5000,
       [](Api& a, const std::string& t) {
         return a.post("/api/diagnosis/", {{"chief_complaint", t}});
       },
       200, "chief_complaint is too long"},
      {"symptom", 5000,
       [](Api& a, const std::string& t) {
         // A fixed chief complaint keeps that field valid, so only the symptom text is tested.
         return a.post("/api/diagnosis/", {{"chief_complaint", "失眠"}, {"symptoms", {t}}});
       },
       200, "symptoms holds a text that is too long"},
      {"letter field", 10000,
       [](Api& a, const std::string& t) {
         return a.post("/api/letters/generate",
                       {{"letter_type", "prior_auth"}, {"patient_name", "王晓梅"}, {"chief_complaint", t}});
       },
       200, "chief_complaint is too long"},
  };
  for (const auto& limit : limits) {
    struct Try {
      std::size_t length;
      bool accepted;
    };
    // The short Chinese text is the one a byte count refused before: a third of the limit and one more.
    for (const Try t : {Try{limit.max / 3 + 1, true}, Try{limit.max, true}, Try{limit.max + 1, false}}) {
      auto r = limit.send(*api_, repeat("中", t.length));
      std::string label =
          std::string(limit.field) + " of " + std::to_string(t.length) + " Chinese characters";
      if (t.accepted) {
        // Only the first 200 bytes of the body go into the failure message.
        EXPECT_EQ(r.status, limit.ok_status) << label << ": " << r.raw.substr(0, 200);
      } else {
        // A too-long text must get 400 with that field's own detail, not a generic error.
        EXPECT_EQ(r.status, 400) << label;
        EXPECT_EQ(r.body.value("detail", ""), limit.too_long) << label;
      }
    }
  }
}

}  // namespace
}  // namespace lgv::service::testing
