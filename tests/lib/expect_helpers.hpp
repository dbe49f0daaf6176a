// Reading results in tests without touching an absent error.
#pragma once

#include <string>

namespace lgv::test {

// The error text of a failed result, or "<ok>" when it succeeded.
template <class Result>
std::string error_of(const Result& r) {
  return r ? std::string("<ok>") : std::string(r.error());
}

}  // namespace lgv::test
