#pragma once
// The service's own database: accounts, token hashes and each account's diagnosis log.
// One connection, guarded by a mutex; every call is one short statement or transaction.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace lgv::service {

struct User {
  std::int64_t id = 0;
  std::string email;
  std::string name;
  std::string password_hash;
  bool is_verified = false;
  std::string created_at;
};

struct DiagnosisLogEntry {
  std::int64_t user_id = 0;
  std::int64_t created_at = 0;             // seconds since the epoch
  std::string month;                       // "YYYY-MM", UTC
  std::optional<std::string> patient_key;  // keyed hash, never readable patient data
  std::optional<std::string> pattern;
  std::optional<std::string> formula;
};

struct NameCount {
  std::string name;
  std::int64_t count = 0;
};

struct MonthCount {
  std::string month;
  std::int64_t count = 0;
};

enum class InsertUserError { email_taken, failed };

// A failed statement: SQLite's message (with what failed: prepare, bind or step).
template <class T>
using StoreResult = std::expected<T, std::string>;

class Store {
 public:
  static std::expected<std::unique_ptr<Store>, std::string> open(const std::filesystem::path& file);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  std::expected<User, InsertUserError> insert_user(const std::string& email, const std::string& name,
                                                   const std::string& password_hash);
  // Reads answer std::nullopt when there is no such record; a failed statement is an error.
  StoreResult<std::optional<User>> user_by_email(const std::string& email);
  StoreResult<std::optional<User>> user_by_id(std::int64_t id);
  StoreResult<void> set_password_hash(std::int64_t user_id, const std::string& hash);
  // True when an account was marked.
  StoreResult<bool> set_verified(const std::string& email);

  StoreResult<void> insert_token(const std::string& token_hash, std::int64_t user_id, std::int64_t now,
                                 std::int64_t expires_at);
  StoreResult<std::optional<std::int64_t>> user_for_token(const std::string& token_hash, std::int64_t now);

  StoreResult<void> log_diagnosis(const DiagnosisLogEntry& entry);
  StoreResult<std::int64_t> diagnosis_count(std::int64_t user_id, const std::optional<std::string>& month);
  StoreResult<std::int64_t> distinct_patients(std::int64_t user_id);
  StoreResult<std::vector<NameCount>> top_formulas(std::int64_t user_id, int limit);
  StoreResult<std::int64_t> diagnoses_with_formula(std::int64_t user_id);
  StoreResult<std::vector<NameCount>> top_patterns(std::int64_t user_id, int limit);
  StoreResult<std::vector<MonthCount>> monthly_counts(std::int64_t user_id, const std::string& from_month);

  // A secret of this data folder (32 bytes, created once) for keyed hashes.
  StoreResult<std::string> folder_secret();

 private:
  explicit Store(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  std::mutex mutex_;
};

}  // namespace lgv::service
