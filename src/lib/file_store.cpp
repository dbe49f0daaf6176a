#include "lib/file_store.hpp"

#include <algorithm>
#include <string_view>

#include "base/identity.hpp"
#include "base/utf8.hpp"
#include "lib/arg_messages.hpp"
#include "lib/fs_ops.hpp"

namespace lgv::file_store {
namespace {

constexpr std::string_view kClaims = kClaimsFolder;
constexpr std::string_view kCards = kCardsFolder;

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

Result<std::string> save_bytes(const std::filesystem::path& data_dir, std::string_view patient_id,
                               std::string_view filename, std::string_view bytes) {
  if (auto ok = check_both(patient_id, filename); !ok) return std::unexpected(ok.error());
  const auto folder = claims_dir(data_dir, patient_id);
  if (auto ok = fs_ops::make_dirs(folder); !ok) return std::unexpected(ok.error());
  const auto path = folder / filename;
  if (auto ok = fs_ops::write_file_replacing(path, bytes); !ok) return std::unexpected(ok.error());
  return fs_ops::path_text(path);
}

}  // namespace

bool is_plain_component(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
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
  if (auto ok = check_both(patient_id, filename); !ok) return std::unexpected(ok.error());
  auto text = fs_ops::read_file(claims_dir(data_dir, patient_id) / filename);
  if (!text) return text;
  if (!is_valid_utf8(*text)) return std::unexpected("stream did not contain valid UTF-8");
  return text;
}

Result<std::vector<ClaimFile>> list_claim_files(const std::filesystem::path& data_dir,
                                                std::string_view patient_id) {
  if (auto ok = check_plain_component(patient_id); !ok) return std::unexpected(ok.error());
  const auto folder = claims_dir(data_dir, patient_id);
  auto folder_stat = fs_ops::stat_if_present(folder);
  if (!folder_stat) return std::unexpected(folder_stat.error());
  if (!*folder_stat) return std::vector<ClaimFile>();
  auto names = fs_ops::list_names(folder);
  if (!names) return std::unexpected(names.error());

  std::vector<ClaimFile> files;
  files.reserve(names->size());
  for (auto& name : *names) {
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
  if (auto ok = check_both(patient_id, filename); !ok) return ok;
  const auto path = claims_dir(data_dir, patient_id) / filename;
  auto st = fs_ops::stat_if_present(path, /*follow=*/false);
  if (!st) return std::unexpected(st.error());
  if (!*st) return {};
  return fs_ops::remove_file(path);
}

Result<std::string> save_insurance_card(const std::filesystem::path& data_dir, std::string_view patient_id,
                                        std::string_view side, std::span<const std::uint8_t> bytes,
                                        std::string_view extension) {
  for (const std::string_view part : {patient_id, side, extension}) {
    if (auto ok = check_plain_component(part); !ok) return std::unexpected(ok.error());
  }
  const auto folder = data_dir / kCards;
  if (auto ok = fs_ops::make_dirs(folder); !ok) return std::unexpected(ok.error());
  std::string name(patient_id);
  name += '_';
  name += side;
  name += '.';
  name += extension;
  if (auto ok = fs_ops::write_file_replacing(folder / name, as_chars(bytes)); !ok) {
    return std::unexpected(ok.error());
  }
  return name;
}

Result<std::optional<std::string>> card_path(const std::filesystem::path& data_dir,
                                             const std::optional<std::string>& stored_name) {
  if (!stored_name || !is_plain_component(*stored_name)) return std::optional<std::string>();
  const auto path = data_dir / kCards / *stored_name;
  auto st = fs_ops::stat_if_present(path);
  if (!st) return std::unexpected(st.error());
  if (!*st) return std::optional<std::string>();
  return std::optional<std::string>(fs_ops::path_text(path));
}

Result<std::filesystem::path> ensure_patient_folder(const std::filesystem::path& data_dir,
                                                    std::string_view patient_id) {
  if (auto ok = check_plain_component(patient_id); !ok) return std::unexpected(ok.error());
  auto folder = claims_dir(data_dir, patient_id);
  if (auto ok = fs_ops::make_dirs(folder); !ok) return std::unexpected(ok.error());
  return folder;
}

}  // namespace lgv::file_store
