/*
 * Serves embedded UI files. A request path is trimmed and percent-decoded, then tried against the
 * sorted asset table as a fixed sequence of candidate keys. The first hit is Brotli-unpacked and
 * given a content type from its key or its bytes.
 */
#include "platform/assets.hpp"

#include <brotli/decode.h>
#include <algorithm>

#include "base/utf8.hpp"
#include "platform/content_type.hpp"

namespace lgv {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const AssetRecord* find(AssetTable table, std::string_view key) {
  // Binary search, which relies on the table being sorted by path in byte order.
  const auto it = std::ranges::lower_bound(table, key, {}, &AssetRecord::path);
  return it != table.end() && it->path == key ? &*it : nullptr;
}

}  // namespace

std::string percent_decode_lossy(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two characters after the percent sign; a short one such as a trailing "%4"
    // is copied as written.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int h = hex_value(text[i + 1]), l = hex_value(text[i + 2]);
      if (h >= 0 && l >= 0) {
        bytes.push_back(static_cast<char>(h * 16 + l));
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  return utf8_lossy(bytes);
}

std::expected<std::string, std::string> unpack_asset(const AssetRecord& record) {
  std::string out(record.size, '\0');
  std::size_t out_size = out.size();
  // One spare byte tells a stream that is longer than recorded from one that fits exactly.
  out.push_back('\0');
  ++out_size;
  const auto result = BrotliDecoderDecompress(record.brotli.size(), record.brotli.data(), &out_size,
                                              reinterpret_cast<uint8_t*>(out.data()));
  // Either a decoder failure or a size other than the recorded one, shorter or longer, marks the
  // record as damaged.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || out_size != record.size)
    return std::unexpected("damaged embedded asset: " + std::string{record.path});
  out.resize(out_size);
  return out;
}

std::expected<ResolvedAsset, std::string> resolve_asset(AssetTable table, std::string_view path) {
  std::string_view trimmed = path;
  if (trimmed.ends_with('/')) trimmed.remove_suffix(1);
  std::string decoded = percent_decode_lossy(trimmed);
  if (decoded.empty())
    decoded = "index.html";
  else if (decoded.front() == '/')
    decoded.erase(0, 1);

  // For "/guide/" the keys tried are "/guide", "/guide.html", "/guide/index.html" and then
  // "/index.html", so unknown paths fall back to the entry document.
  const std::string candidates[] = {"/" + decoded, "/" + decoded + ".html", "/" + decoded + "/index.html",
                                    "/index.html"};
  for (const auto& key : candidates) {
    const auto* record = find(table, key);
    if (record == nullptr) continue;
    auto bytes = unpack_asset(*record);
    // A damaged record ends the search with its error instead of trying the later candidates.
    if (!bytes) return std::unexpected(bytes.error());
    ResolvedAsset asset{.key = key, .bytes = std::move(*bytes), .content_type = {}};
    asset.content_type = std::string{content_type_for(key, asset.bytes)};
    return asset;
  }
  return std::unexpected("asset not found: " + std::string{path});
}

std::expected<ResolvedAsset, std::string> resolve_asset(std::string_view path) {
  return resolve_asset(embedded_assets(), path);
}

}  // namespace lgv
