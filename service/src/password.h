#pragma once
// Argon2id password hashes (libsodium's crypto_pwhash_str). The cost is libsodium's interactive
// setting; the fast setting exists only so that tests do not wait on the hash.
#include <optional>
#include <string>

namespace lgv::service {

enum class HashCost { interactive, fast };

std::optional<std::string> hash_password(const std::string& password, HashCost cost);
bool verify_password(const std::string& stored_hash, const std::string& password);
bool hash_needs_upgrade(const std::string& stored_hash, HashCost cost);

}  // namespace lgv::service
