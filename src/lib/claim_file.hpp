// One entry of a patient's file listing.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "db/fields.hpp"

namespace lgv {

struct ClaimFile {
  std::string filename;
  std::string path;  // the patient's folder, "/", filename
  std::uint64_t size_bytes = 0;
  std::uint64_t created_at = 0;  // last-write time, whole seconds since the Unix epoch

  bool operator==(const ClaimFile&) const = default;
};

}  // namespace lgv

template <>
struct lgv::db::RecordFields<lgv::ClaimFile> {
  static constexpr std::string_view name = "ClaimFile";
  static constexpr std::tuple fields{field("filename", &ClaimFile::filename), field("path", &ClaimFile::path),
                                     field("size_bytes", &ClaimFile::size_bytes),
                                     field("created_at", &ClaimFile::created_at)};
};
