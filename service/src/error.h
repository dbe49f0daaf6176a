#pragma once
// An HTTP-level failure: the status code and the text that goes out as {"detail": ...}.
#include <expected>
#include <string>

namespace lgv::service {

struct HttpError {
  int status = 500;
  std::string detail;
};

template <class T>
using Result = std::expected<T, HttpError>;

inline std::unexpected<HttpError> fail(int status, std::string detail) {
  return std::unexpected(HttpError{status, std::move(detail)});
}

}  // namespace lgv::service
