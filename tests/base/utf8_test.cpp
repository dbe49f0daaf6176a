// The one UTF-8 decoder answers validity, the first fault and the lossy repair alike.
#include "base/utf8.hpp"

#include <gtest/gtest.h>

namespace lgv {
namespace {

struct Case {
  const char* name;
  std::string bytes;
  const char* fault;  // nullptr: valid
  std::string lossy;
};

TEST(Utf8, FaultAndRepairAgree) {
  // r is the sequence that utf8_lossy puts in. The cases show one r per rejected piece: the
  // overlong pair gives two, the surrogate three and the past-max four. A sequence broken by a
  // later byte that does not continue it gives just one.
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"ascii", "plain", nullptr, "plain"},
      {"cjk", "\xE9\x9D\x92\xE5\xB2\x9A", nullptr, "\xE9\x9D\x92\xE5\xB2\x9A"},
      {"four_bytes", "\xF0\x9F\x98\x80", nullptr, "\xF0\x9F\x98\x80"},
      {"stray_continuation", "a\x80z", "invalid utf-8 sequence of 1 bytes from index 1", "a" + r + "z"},
      {"overlong", "\xC0\xAF", "invalid utf-8 sequence of 1 bytes from index 0", r + r},
      {"surrogate", "\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0", r + r + r},
      {"past_max", "\xF4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0", r + r + r + r},
      {"broken_third", "ab\xE4\xB8z", "invalid utf-8 sequence of 2 bytes from index 2", "ab" + r + "z"},
      {"broken_fourth", "\xF0\x9F\x98z", "invalid utf-8 sequence of 3 bytes from index 0", r + "z"},
      {"cut_off_second", "ok\xE4", "incomplete utf-8 byte sequence from index 2", "ok" + r},
      {"cut_off_third", "\xF0\x9F\x98", "incomplete utf-8 byte sequence from index 0", r},
      {"first_of_two", "\xFF\xC3\xA9\xFE", "invalid utf-8 sequence of 1 bytes from index 0",
       r + "\xC3\xA9" + r},
  };
  // The three answers are checked per case, so validity, the first fault's text and the repair
  // cannot drift apart. The fault text gives the count of rejected bytes and their start index, or
  // says "incomplete" when the input ends mid-sequence.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fault = first_utf8_fault(c.bytes);
    EXPECT_EQ(is_valid_utf8(c.bytes), c.fault == nullptr);
    EXPECT_EQ(fault.value_or("<valid>"), c.fault ? c.fault : "<valid>");
    EXPECT_EQ(utf8_lossy(c.bytes), c.lossy);
  }
}

}  // namespace
}  // namespace lgv
