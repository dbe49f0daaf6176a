#include "lib/file_store.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/identity.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "lib/arg_messages.hpp"
#include "lib/fs_ops.hpp"

namespace lgv::file_store {
namespace {

constexpr std::string_view kClaims = kClaimsFolder;
constexpr std::string_view kCards = kCardsFolder;

// Card saves write their temporaries into a folder of their own inside cards/, so sweeping a
// crashed save's leftovers reads a few names instead of every card. A save that leaves it empty
// takes it away: cards/ holds only cards. Its name is a temporary's, never a card's.
std::filesystem::path card_temporaries(const std::filesystem::path& cards) {
  return cards / (std::string(kSaveTemporaryPrefix) + "pending");
}

std::filesystem::path claims_dir(const std::filesystem::path& data_dir, std::string_view patient_id) {
  return data_dir / kClaims / patient_id;
}

Result<void> check_both(std::string_view patient_id, std::string_view filename) {
  if (auto ok = check_plain_component(patient_id); !ok) return ok;
  return check_plain_component(filename);
}

std::string_view as_chars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Makes a folder with its missing parents for one operation and takes back what it made unless
// the operation succeeds: a refused save leaves the disk as it found it. Only folders that were
// absent are taken back, and only while empty.
class NewFolders {
 public:
  explicit NewFolders(const std::filesystem::path& folder) {
    for (auto dir = folder; !dir.empty(); dir = dir.parent_path()) {
      struct ::stat st {};
      if (::stat(dir.c_str(), &st) == 0) break;
      absent_.push_back(dir);  // deepest first
      if (dir == dir.parent_path()) break;
    }
  }
  ~NewFolders() {
    if (kept_) return;
    for (const auto& dir : absent_) ::rmdir(dir.c_str());
  }
  NewFolders(const NewFolders&) = delete;
  NewFolders& operator=(const NewFolders&) = delete;

  void keep() { kept_ = true; }

 private:
  std::vector<std::filesystem::path> absent_;
  bool kept_ = false;
};

// Removes what earlier saves into `folder` left half-written when they were cut short.
void sweep_temporaries(const std::filesystem::path& folder) {
  if (auto names = fs_ops::list_names(folder)) fs_ops::remove_abandoned_temporaries(folder, *names);
}

// Writes `bytes` as folder/name, making the folder first; on failure nothing new stays. The
// temporary file is written beside the target, or in `temporaries` when given, and the leftovers
// of saves cut short are swept from where this save wrote its own.
Result<std::filesystem::path> write_into(const std::filesystem::path& folder, std::string_view name,
                                         std::string_view bytes,
                                         const std::filesystem::path& temporaries = {}) {
  NewFolders made(folder);
  LGV_TRY(fs_ops::make_dirs(folder));
  const auto path = folder / name;
  const auto written = fs_ops::write_file_replacing(path, bytes, temporaries);
  if (!temporaries.empty()) {
    sweep_temporaries(temporaries);
    ::rmdir(temporaries.c_str());  // only when no other save is writing there
  }
  LGV_TRY(written);
  made.keep();
  if (temporaries.empty()) sweep_temporaries(folder);
  return path;
}

Result<std::string> save_bytes(const std::filesystem::path& data_dir, std::string_view patient_id,
                               std::string_view filename, std::string_view bytes) {
  LGV_TRY(check_both(patient_id, filename));
  LGV_ASSIGN_OR_RETURN(const auto path, write_into(claims_dir(data_dir, patient_id), filename, bytes));
  return fs_ops::path_text(path);
}

}  // namespace

bool is_plain_component(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (fs_ops::is_save_temporary(name)) return false;  // the store's own
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20) return false;
    switch (c) {
      case '/':
      case '\\':
      case ':':
      case '<':
      case '>':
      case '"':
      case '|':
      case '?':
      case '*':
        return false;
      default:
        break;
    }
  }
  return true;
}

Result<void> check_plain_component(std::string_view name) {
  if (is_plain_component(name)) return {};
  return std::unexpected(msg::debug_quoted(name) + " is not a valid file or folder name");
}

std::string patient_claims_dir(const std::filesystem::path& data_dir, std::string_view patient_id) {
  return fs_ops::path_text(claims_dir(data_dir, patient_id));
}

Result<std::string> save_claim_file(const std::filesystem::path& data_dir, std::string_view patient_id,
                                    std::string_view filename, std::string_view content) {
  return save_bytes(data_dir, patient_id, filename, content);
}

Result<std::string> save_patient_file_bytes(const std::filesystem::path& data_dir,
                                            std::string_view patient_id, std::string_view filename,
                                            std::span<const std::uint8_t> bytes) {
  return save_bytes(data_dir, patient_id, filename, as_chars(bytes));
}

Result<std::string> read_claim_file(const std::filesystem::path& data_dir, std::string_view patient_id,
                                    std::string_view filename) {
  LGV_TRY(check_both(patient_id, filename));
  auto text = fs_ops::read_file(claims_dir(data_dir, patient_id) / filename);
  if (!text) return text;
  if (!is_valid_utf8(*text)) return std::unexpected("stream did not contain valid UTF-8");
  return text;
}

Result<std::vector<ClaimFile>> list_claim_files(const std::filesystem::path& data_dir,
                                                std::string_view patient_id) {
  LGV_TRY(check_plain_component(patient_id));
  const auto folder = claims_dir(data_dir, patient_id);
  LGV_ASSIGN_OR_RETURN(const auto folder_stat, fs_ops::stat_if_present(folder));
  if (!folder_stat) return std::vector<ClaimFile>();
  LGV_ASSIGN_OR_RETURN(const auto names, fs_ops::list_names(folder));
  fs_ops::remove_abandoned_temporaries(folder, names);

  std::vector<ClaimFile> files;
  files.reserve(names.size());
  for (const auto& name : names) {
    if (fs_ops::is_save_temporary(name)) continue;
    const auto path = folder / name;
    // One metadata read per entry tells files from folders and gives size and time; an entry
    // that cannot be read (gone meanwhile, a dangling link) is left out.
    struct ::stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (st.st_mtim.tv_sec < 0) continue;  // written before 1970
    files.push_back(ClaimFile{utf8_lossy(name), fs_ops::path_text(path),
                              static_cast<std::uint64_t>(st.st_size),
                              static_cast<std::uint64_t>(st.st_mtim.tv_sec)});
  }
  std::stable_sort(files.begin(), files.end(),
                   [](const ClaimFile& a, const ClaimFile& b) { return a.created_at > b.created_at; });
  return files;
}

Result<void> delete_claim_file(const std::filesystem::path& data_dir, std::string_view patient_id,
                               std::string_view filename) {
  LGV_TRY(check_both(patient_id, filename));
  const auto path = claims_dir(data_dir, patient_id) / filename;
  LGV_ASSIGN_OR_RETURN(const auto st, fs_ops::stat_if_present(path, /*follow=*/false));
  if (!st) return {};
  return fs_ops::remove_file(path);
}

Result<std::string> save_insurance_card(const std::filesystem::path& data_dir, std::string_view patient_id,
                                        std::string_view side, std::span<const std::uint8_t> bytes,
                                        std::string_view extension) {
  for (const std::string_view part : {patient_id, side, extension}) {
    LGV_TRY(check_plain_component(part));
  }
  std::string name(patient_id);
  name += '_';
  name += side;
  name += '.';
  name += extension;
  const auto cards = data_dir / kCards;
  LGV_TRY(write_into(cards, name, as_chars(bytes), card_temporaries(cards)));
  return name;
}

Result<std::optional<std::string>> card_path(const std::filesystem::path& data_dir,
                                             const std::optional<std::string>& stored_name) {
  if (!stored_name || !is_plain_component(*stored_name)) return std::optional<std::string>();
  const auto path = data_dir / kCards / *stored_name;
  LGV_ASSIGN_OR_RETURN(const auto st, fs_ops::stat_if_present(path));
  if (!st) return std::optional<std::string>();
  return std::optional<std::string>(fs_ops::path_text(path));
}

Result<std::filesystem::path> ensure_patient_folder(const std::filesystem::path& data_dir,
                                                    std::string_view patient_id) {
  LGV_TRY(check_plain_component(patient_id));
  auto folder = claims_dir(data_dir, patient_id);
  NewFolders made(folder);
  LGV_TRY(fs_ops::make_dirs(folder));
  made.keep();
  sweep_temporaries(folder);
  return folder;
}

}  // namespace lgv::file_store
