// The program's own lines on stderr: "lingvale: MESSAGE".
#pragma once

#include <string_view>

namespace lgv {

// Writes one line, prefixed with the program's name, and flushes it.
void report_line(std::string_view message);

}  // namespace lgv
