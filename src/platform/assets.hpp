#pragma once
// The web UI embedded in the executable: one Brotli stream per file of the built UI, looked up by URL path.
#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace lgv {

struct AssetRecord {
  std::string_view path;                  // URL path with a leading "/", e.g. "/index.html"
  std::span<const unsigned char> brotli;  // the file's bytes as one Brotli stream
  std::size_t size;                       // the file's size unpacked
};

// Records sorted by path (byte order), as the asset packer writes them.
using AssetTable = std::span<const AssetRecord>;

struct ResolvedAsset {
  std::string key;           // the table key that answered, e.g. "/index.html"
  std::string bytes;         // the file, unpacked
  std::string content_type;  // e.g. "text/html"
};

// The table generated from ui/dist at build time (empty when the UI was not built).
AssetTable embedded_assets();

// Answers a request path (without query or fragment) from the table: one trailing "/" removed,
// percent-decoded, "" → "index.html", then "/p", "/p.html", "/p/index.html", "/index.html".
// Fails with "asset not found: " + path only when the table has no entry document.
std::expected<ResolvedAsset, std::string> resolve_asset(AssetTable table, std::string_view path);
std::expected<ResolvedAsset, std::string> resolve_asset(std::string_view path);

// Percent-decodes as UTF-8; escapes that are not two hex digits stay as written and invalid
// UTF-8 sequences become U+FFFD.
std::string percent_decode_lossy(std::string_view text);

// Unpacks one record; fails with a message when the stream is damaged or its size is not the recorded one.
std::expected<std::string, std::string> unpack_asset(const AssetRecord& record);

}  // namespace lgv
