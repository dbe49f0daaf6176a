/*
 * Writes the program's own lines to stderr.
 */
#include "base/report.hpp"

#include <cstdio>

#include "base/identity.hpp"

namespace lgv {

void report_line(std::string_view message) {
  // %.*s bounds each print by its size, since a string_view need not end in a null.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(kProgramName.size()), kProgramName.data(),
               static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

}  // namespace lgv
