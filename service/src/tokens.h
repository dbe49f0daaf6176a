#pragma once
// Bearer tokens: 256 random bits, handed out once; the database keeps only their hash.
#include <string>

namespace lgv::service {

struct NewToken {
  std::string token;  // given to the client
  std::string hash;   // stored
};

NewToken make_token();
std::string token_hash(const std::string& token);
// Keyed hash of `data` as hex text (BLAKE2b with a 32-byte key).
std::string keyed_hash_hex(const std::string& key, const std::string& data);

}  // namespace lgv::service
