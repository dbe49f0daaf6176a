/*
 * Adapts the file store to the command handlers. Each handler uses the shared Database only for
 * its data folder, and for its stored card name in the card-path case. It passes the arguments
 * through unchanged. Record-store errors become their message text, and void file-store results
 * become Nothing, which the command answers as null.
 */
#include "lib/handlers.hpp"

#include "base/try.hpp"
#include "lib/file_store.hpp"
#include "lib/folder_opener.hpp"

namespace lgv::handlers {
namespace {

// A record-store result with its error turned into the error's own text.
template <class T>
Answer<T> text_of(db::Result<T>&& r) {
  // Keeps only the error's message text, the form every handler answers with.
  if (!r) return std::unexpected(std::move(r.error().message));
  return std::move(*r);
}

// A file-store result with no value of its own answers null.
Answer<Nothing> nothing_of(std::expected<void, std::string>&& r) {
  if (!r) return std::unexpected(std::move(r.error()));
  return Nothing{};
}

}  // namespace

Answer<std::string> save_insurance_card(Database& db, std::string patient_id, std::string side,
                                        std::vector<std::uint8_t> file_bytes, std::string extension) {
  // The file store checks each part and builds the name itself; the answer is the bare card name,
  // not a full path.
  return file_store::save_insurance_card(db.data_dir(), patient_id, side, file_bytes, extension);
}

Answer<std::optional<std::string>> get_insurance_card_path(Database& db, std::string patient_id,
                                                           std::string side) {
  // The patient id is only bound as a parameter; the stored name is checked by card_path.
  LGV_ASSIGN_OR_RETURN(const auto name, text_of(db.get_insurance_card_name(patient_id, side)));
  // No stored name, or a name that is not a plain component, answers null rather than failing; a
  // failed status read still fails.
  return file_store::card_path(db.data_dir(), name);
}

Answer<std::string> save_claim_file(Database& db, std::string patient_id, std::string filename,
                                    std::string content) {
  return file_store::save_claim_file(db.data_dir(), patient_id, filename, content);
}

Answer<std::string> save_patient_file_bytes(Database& db, std::string patient_id, std::string filename,
                                            std::vector<std::uint8_t> file_bytes) {
  return file_store::save_patient_file_bytes(db.data_dir(), patient_id, filename, file_bytes);
}

Answer<std::vector<ClaimFile>> list_claim_files(Database& db, std::string patient_id) {
  return file_store::list_claim_files(db.data_dir(), patient_id);
}

Answer<Nothing> delete_claim_file(Database& db, std::string patient_id, std::string filename) {
  // An absent file counts as success here too, and the answer is null.
  return nothing_of(file_store::delete_claim_file(db.data_dir(), patient_id, filename));
}

Answer<std::string> read_claim_file(Database& db, std::string patient_id, std::string filename) {
  return file_store::read_claim_file(db.data_dir(), patient_id, filename);
}

Answer<Nothing> open_claim_folder(Database& db, std::string patient_id) {
  // The folder is made and kept before opening, so a patient with no files still has a folder to
  // show; an opener failure does not take it back.
  LGV_ASSIGN_OR_RETURN(const auto folder, file_store::ensure_patient_folder(db.data_dir(), patient_id));
  return nothing_of(open_folder(folder));
}

}  // namespace lgv::handlers
