// The injected invoke's rows(), in C++: the rows a list answered as columns stands for, each key set in
// its order on a fresh object.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace lgv::test {

inline nlohmann::ordered_json rows_of_table(const nlohmann::ordered_json& reply) {
  using Json = nlohmann::ordered_json;
  const std::size_t n = reply.at("rows").get<std::size_t>();
  Json out = Json::array();
  for (std::size_t r = 0; r < n; ++r) out.push_back(Json::object());
  const auto& keys = reply.at("keys");
  const auto& cols = reply.at("cols");
  for (std::size_t c = 0; c < keys.size(); ++c) {
    const std::string key = keys[c];
    const auto& col = cols[c];
    for (std::size_t r = 0; r < n; ++r) {
      switch (col[0].get<int>()) {
        case 0:
          out[r][key] = col[1];
          break;
        case 1:
          out[r][key] = col[1][col[2][r].get<std::size_t>()];
          break;
        default:
          out[r][key] = col[1][r];
      }
    }
  }
  return out;
}

}  // namespace lgv::test
