#pragma once
// The lgv-card:// scheme: the page's way to show the stored insurance-card photos. It answers only
// regular files lying directly in the data folder's "cards" folder.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace lgv {

inline constexpr std::string_view card_scheme = "lgv-card";

// The file that a request path of lgv-card://localhost/ names (the page builds it as "/" followed by
// the percent-encoded full path), when that file is a regular file whose parent folder, after
// resolving links, is exactly `cards_dir` and whose name is one plain component. Fails with
// card_not_found(request_path) for anything else.
// "card not found: " followed by the request path.
std::string card_not_found(std::string_view request_path);

std::expected<std::filesystem::path, std::string> resolve_card_file(const std::filesystem::path& cards_dir,
                                                                    std::string_view request_path);

// The picture type of a card file by its extension (any case); "application/octet-stream" otherwise.
std::string_view card_content_type(const std::filesystem::path& file);

struct CardFile {
  std::string bytes;
  std::string_view content_type;
};

// resolve_card_file, then the file's bytes. The resolved path is opened without following a link and
// must still be a regular file, so a swap after the check cannot lead elsewhere.
std::expected<CardFile, std::string> read_card_file(const std::filesystem::path& cards_dir,
                                                    std::string_view request_path);

}  // namespace lgv
