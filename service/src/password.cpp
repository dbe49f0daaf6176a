/*
 * Hashes and checks passwords in libsodium's Argon2id string format, which stores the cost
 * parameters inside the hash string. hash_password and verify_password each hold a slot of a
 * process-wide gate for the whole libsodium call. hash_needs_upgrade only reads the stored
 * parameters and takes no slot.
 */
#include "password.h"

#include <sodium.h>

#include <condition_variable>
#include <mutex>

namespace lgv::service {

namespace {

struct CostParams {
  unsigned long long ops;
  std::size_t mem;
};

CostParams params(HashCost cost) {
  if (cost == HashCost::fast) return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

// Each hash takes 64 MiB at the interactive cost; at most two run at once so that a burst of
// sign-ins cannot exhaust memory.
class HashGate {
 public:
  void enter() {
    std::unique_lock lock(m_);
    // The predicate form rechecks the count after every wakeup, spurious ones included.
    cv_.wait(lock, [&] { return running_ < kMax; });
    ++running_;
  }
  void leave() {
    {
      std::lock_guard lock(m_);
      --running_;
    }
    // Notified after unlocking; each leave frees one slot, so it wakes one waiter.
    cv_.notify_one();
  }

 private:
  static constexpr int kMax = 2;
  std::mutex m_;
  std::condition_variable cv_;
  int running_ = 0;
};

HashGate& gate() {
  static HashGate g;
  return g;
}

struct GateHold {
  // Held for the enclosing scope, so leave runs on every return path, including the failure return
  // of hash_password.
  GateHold() { gate().enter(); }
  ~GateHold() { gate().leave(); }
};

}  // namespace

std::optional<std::string> hash_password(const std::string& password, HashCost cost) {
  auto p = params(cost);
  char out[crypto_pwhash_STRBYTES];
  GateHold hold;
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), p.ops, p.mem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return std::nullopt;
  return std::string(out);
}

bool verify_password(const std::string& stored_hash, const std::string& password) {
  GateHold hold;
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

bool hash_needs_upgrade(const std::string& stored_hash, HashCost cost) {
  auto p = params(cost);
  return crypto_pwhash_str_needs_rehash(stored_hash.c_str(), p.ops, p.mem) != 0;
}

}  // namespace lgv::service
