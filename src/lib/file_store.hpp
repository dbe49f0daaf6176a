// The per-patient file store under the data folder:
//   claims/<patient id>/<file name>     claim files and generated documents
//   cards/<patient id>_<side>.<ext>      insurance-card images
// Every text that becomes part of a path must be one plain file or folder name; anything else
// is refused before any folder or file is touched. Failures are the message texts the user
// interface shows.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/claim_file.hpp"

namespace lgv::file_store {

template <class T>
using Result = std::expected<T, std::string>;

// Refuses "", ".", "..", and any name holding '/', '\\', ':', '<', '>', '"', '|', '?', '*' or a
// character below U+0020 (names that Windows forbids too, so data folders stay portable).
Result<void> check_plain_component(std::string_view name);
bool is_plain_component(std::string_view name);

// data folder/claims/<patient id>, as text; touches no file.
std::string patient_claims_dir(const std::filesystem::path& data_dir, std::string_view patient_id);

// Each answers the written file's full path.
Result<std::string> save_claim_file(const std::filesystem::path& data_dir, std::string_view patient_id,
                                    std::string_view filename, std::string_view content);
Result<std::string> save_patient_file_bytes(const std::filesystem::path& data_dir,
                                            std::string_view patient_id, std::string_view filename,
                                            std::span<const std::uint8_t> bytes);

// The file's text; "stream did not contain valid UTF-8" when it is not UTF-8.
Result<std::string> read_claim_file(const std::filesystem::path& data_dir, std::string_view patient_id,
                                    std::string_view filename);

// The regular files of the patient's folder, newest last-write time first (stable: ties keep
// the listing's order). An absent folder gives an empty list.
Result<std::vector<ClaimFile>> list_claim_files(const std::filesystem::path& data_dir,
                                                std::string_view patient_id);

// Removes the file; an absent one is success.
Result<void> delete_claim_file(const std::filesystem::path& data_dir, std::string_view patient_id,
                               std::string_view filename);

// Stores the image as cards/<patient id>_<side>.<extension> and answers that bare name.
Result<std::string> save_insurance_card(const std::filesystem::path& data_dir, std::string_view patient_id,
                                        std::string_view side, std::span<const std::uint8_t> bytes,
                                        std::string_view extension);

// The full path of a stored card name when the file is there; nullopt for no name, an empty
// name, a name that is not a plain component, or a missing file.
Result<std::optional<std::string>> card_path(const std::filesystem::path& data_dir,
                                             const std::optional<std::string>& stored_name);

// Creates the patient's folder when missing and answers its path.
Result<std::filesystem::path> ensure_patient_folder(const std::filesystem::path& data_dir,
                                                    std::string_view patient_id);

}  // namespace lgv::file_store
