/*
 * Creates bearer tokens and their stored hashes with libsodium, as lowercase hex. make_token draws
 * 32 random bytes and encodes them as URL-safe base64 without padding after an "lgv_" prefix. It
 * then pairs the token with token_hash of that whole string. keyed_hash_hex gives a 32-byte
 * BLAKE2b digest, which is 64 hex digits.
 */
#include "tokens.h"

#include <sodium.h>

namespace lgv::service {

namespace {
// The extra byte holds the NUL that sodium_bin2hex writes; it is removed before returning.
std::string to_hex(const unsigned char* p, std::size_t n) {
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), p, n);
  out.pop_back();
  return out;
}
}  // namespace

NewToken make_token() {
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  char b64[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(b64, sizeof b64, raw, sizeof raw, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(raw, sizeof raw);
  NewToken t;
  t.token = std::string("lgv_") + b64;
  t.hash = token_hash(t.token);
  return t;
}

std::string token_hash(const std::string& token) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
  return to_hex(digest, sizeof digest);
}

std::string keyed_hash_hex(const std::string& key, const std::string& data) {
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                     reinterpret_cast<const unsigned char*>(key.data()),
                     key.size() >= crypto_generichash_KEYBYTES_MIN ? key.size() : 0);
  return to_hex(digest, sizeof digest);
}

}  // namespace lgv::service
