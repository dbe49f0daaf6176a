#include "lib/os_error.hpp"

#include <cstring>

namespace lgv {

std::string os_error_message(int code) {
  char buf[256];
  // GNU strerror_r may answer a static text instead of filling `buf`.
  std::string text = ::strerror_r(code, buf, sizeof buf);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' ||
                           text.back() == '\t')) {
    text.pop_back();
  }
  return text + " (os error " + std::to_string(code) + ")";
}

}  // namespace lgv
