// Operating-system failures as the one text the user interface sees.
#pragma once

#include <string>

namespace lgv {

// The system's message for `code` with trailing white space removed, then " (os error N)",
// e.g. "No such file or directory (os error 2)".
std::string os_error_message(int code);

}  // namespace lgv
