// Makers of new record identifiers and of the time stamps the record store writes.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace lgv::db {

// A random version-4 UUID, 36 lower-case characters. Ends the program when the system's random
// source cannot be read.
std::string new_record_id();

// The 16 random bytes of an identifier turned into its text (version and variant bits set).
std::string format_record_id(std::array<std::uint8_t, 16> bytes);

// The current UTC time in RFC 3339 form with offset "+00:00".
std::string now_timestamp();

// RFC 3339 text of a time point: no fraction when it is zero, else 3, 6 or 9 digits, whichever
// is the shortest exact one.
std::string format_timestamp(std::chrono::sys_time<std::chrono::nanoseconds> t);

}  // namespace lgv::db
