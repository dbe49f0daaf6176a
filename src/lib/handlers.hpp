// The commands that do more than call one record-store operation: the file store's. Each answers
// its value, or exactly the failing operation's message: nothing is added to it, no failure becomes
// a success and no success a failure. (Every other command row calls its Database operation
// directly; see dispatch.cpp.)
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "lib/claim_file.hpp"

namespace lgv::handlers {

using db::Database;

template <class T>
using Answer = std::expected<T, std::string>;

// The command answers null.
struct Nothing {};

Answer<std::string> save_insurance_card(Database& db, std::string patient_id, std::string side,
                                        std::vector<std::uint8_t> file_bytes, std::string extension);
Answer<std::optional<std::string>> get_insurance_card_path(Database& db, std::string patient_id,
                                                           std::string side);
Answer<std::string> save_claim_file(Database& db, std::string patient_id, std::string filename,
                                    std::string content);
Answer<std::string> save_patient_file_bytes(Database& db, std::string patient_id, std::string filename,
                                            std::vector<std::uint8_t> file_bytes);
Answer<std::vector<ClaimFile>> list_claim_files(Database& db, std::string patient_id);
Answer<Nothing> delete_claim_file(Database& db, std::string patient_id, std::string filename);
Answer<std::string> read_claim_file(Database& db, std::string patient_id, std::string filename);
Answer<Nothing> open_claim_folder(Database& db, std::string patient_id);

}  // namespace lgv::handlers
