/*
 * Checks how a request path becomes an asset of the packed fixture table. Empty and unknown paths
 * fall back to the entry document, ".html" or "/index.html" may be appended, one trailing slash is
 * dropped, and percent-decoding happens before the look-up. The content type comes from the
 * extension or from the leading bytes. Further tests cover the table's order, the error when no
 * entry document exists, and unpacking, which refuses damaged streams and wrong recorded sizes.
 * The last group covers percent-decoding to UTF-8 with replacement characters.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "fixture_tables.hpp"
#include "platform/assets.hpp"

namespace {

// path is the request, key is the table entry expected to answer it, and content_type is the type
// expected with it.
struct ResolveCase {
  const char* path;
  const char* key;
  const char* content_type;
};
void PrintTo(const ResolveCase& c, std::ostream* os) {
  *os << '"' << c.path << '"';
}

class ResolveAsset : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveAsset, AnswersTheExpectedFile) {
  const auto& c = GetParam();
  // Every case here resolves to some asset, because unknown paths fall back to the entry document.
  const auto asset = lgv::resolve_asset(lgv_test::fixture_assets(), c.path);
  ASSERT_TRUE(asset.has_value()) << asset.error();
  EXPECT_EQ(asset->key, c.key);
  EXPECT_EQ(asset->content_type, c.content_type);
}

// Trace of "/docs//": one trailing slash is removed, leaving "/docs/". Appending ".html" or
// "/index.html" to that names no file, so the entry document answers. Likewise "/%zzindex.html"
// keeps its broken escape, looks up that literal name, finds nothing and falls back; it does not
// reach index.html by dropping the escape.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveAsset,
    ::testing::Values(
        // The entry document, however it is asked for.
        ResolveCase{"/", "/index.html", "text/html"}, ResolveCase{"", "/index.html", "text/html"},
        ResolveCase{"/index.html", "/index.html", "text/html"},
        ResolveCase{"/index", "/index.html", "text/html"},
        ResolveCase{"index.html", "/index.html", "text/html"},
        // Client-side routes have no file and fall back to the entry document.
        ResolveCase{"/patients/detail", "/index.html", "text/html"},
        ResolveCase{"/patients/detail/", "/index.html", "text/html"},
        // Only ".html" is ever appended: /mountains is a route, not mountains.webp or .png.
        ResolveCase{"/mountains", "/index.html", "text/html"},
        ResolveCase{"/mountains.webp", "/mountains.webp", "image/webp"},
        ResolveCase{"/mountains.png", "/mountains.png", "image/png"},
        ResolveCase{"/about", "/about.html", "text/html"},
        ResolveCase{"/docs", "/docs/index.html", "text/html"},
        ResolveCase{"/docs/", "/docs/index.html", "text/html"},
        // Exactly one trailing "/" is removed.
        ResolveCase{"/assets/app.js/", "/assets/app.js", "text/javascript"},
        ResolveCase{"/docs//", "/index.html", "text/html"},
        // Types by extension.
        ResolveCase{"/assets/app.js", "/assets/app.js", "text/javascript"},
        ResolveCase{"/assets/style.css", "/assets/style.css", "text/css"},
        ResolveCase{"/vector.svg", "/vector.svg", "image/svg+xml"},
        ResolveCase{"/data.json", "/data.json", "application/json"},
        ResolveCase{"/icon.ico", "/icon.ico", "image/vnd.microsoft.icon"},
        // Types by content.
        ResolveCase{"/logo-taiji.webp", "/logo-taiji.webp", "image/webp"},
        ResolveCase{"/pic.png", "/pic.png", "image/png"},
        ResolveCase{"/blob.bin", "/blob.bin", "application/octet-stream"},
        ResolveCase{"/notes.txt", "/notes.txt", "application/octet-stream"},
        // Percent-decoding happens before the look-up.
        ResolveCase{"/lgv%2Dlogin%2Dinkpainting.webp", "/lgv-login-inkpainting.webp", "image/webp"},
        ResolveCase{"/%E4%B8%AD%E6%96%87.txt", "/中文.txt", "application/octet-stream"},
        ResolveCase{"/a%20b.txt", "/a b.txt", "application/octet-stream"},
        ResolveCase{"/assets%2Fapp.js", "/assets/app.js", "text/javascript"},
        // Broken escapes stay as written and name no file.
        ResolveCase{"/%zzindex.html", "/index.html", "text/html"},
        ResolveCase{"/%FF", "/index.html", "text/html"}));

// The bytes come back unpacked and equal the source file's text.
TEST(ResolveAsset, ServesTheFileBytes) {
  const auto asset = lgv::resolve_asset(lgv_test::fixture_assets(), "/assets/style.css");
  ASSERT_TRUE(asset.has_value());
  EXPECT_EQ(asset->bytes, "body{margin:0}\n");
}

// With no entry document to fall back on, the error names the request as given, before
// percent-decoding.
TEST(ResolveAsset, WithoutAnEntryDocumentNamesThePathAsGiven) {
  const auto asset = lgv::resolve_asset(lgv_test::empty_assets(), "/patients/detail%2F");
  ASSERT_FALSE(asset.has_value());
  EXPECT_EQ(asset.error(), "asset not found: /patients/detail%2F");
}

TEST(ResolveAsset, EmptyTableWhenTheUiIsNotBuilt) {
  EXPECT_TRUE(lgv_test::empty_assets().empty());
}

// Paths must be strictly increasing, which also rules out two records with the same path.
TEST(ResolveAsset, TableIsSortedForLookUp) {
  const auto table = lgv_test::fixture_assets();
  ASSERT_FALSE(table.empty());
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].path, table[i].path);
}

// Bytes that do not decompress are refused, and the error names the record's path.
TEST(UnpackAsset, RefusesADamagedStream) {
  const unsigned char garbage[] = {0xff, 0xff, 0xff, 0xff, 0x00};
  const lgv::AssetRecord record{"/x.js", garbage, 10};
  const auto bytes = lgv::unpack_asset(record);
  ASSERT_FALSE(bytes.has_value());
  EXPECT_EQ(bytes.error(), "damaged embedded asset: /x.js");
}

// The real compressed bytes of one fixture file are paired with a recorded size one below and one
// above the true size. Both must be refused, so the size is checked exactly.
TEST(UnpackAsset, RefusesASizeOtherThanRecorded) {
  const auto table = lgv_test::fixture_assets();
  for (const auto& r : table) {
    if (r.path != "/assets/style.css") continue;
    for (std::size_t wrong : {r.size - 1, r.size + 1}) {
      const lgv::AssetRecord record{r.path, r.brotli, wrong};
      EXPECT_FALSE(lgv::unpack_asset(record).has_value()) << wrong;
    }
    // Only the one record is tried; reaching FAIL means the fixture lacks that file.
    return;
  }
  FAIL() << "fixture has no /assets/style.css";
}

struct DecodeCase {
  const char* in;
  const char* out;
};
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << '"' << c.in << '"';
}

class PercentDecode : public ::testing::TestWithParam<DecodeCase> {};

// "+" stays as written rather than becoming a space, and incomplete or non-hex escapes stay
// literal. Bytes that are not valid UTF-8 become U+FFFD, one for each maximal invalid subpart.
// Trace of "%E4%B8%E4%B8%AD": the first two bytes start a three-byte sequence but are followed by
// another lead byte, so together they give one U+FFFD. The complete three-byte sequence that
// follows then decodes normally. Raw invalid bytes that were never escaped are replaced the same
// way.
TEST_P(PercentDecode, DecodesAsUtf8WithReplacement) {
  EXPECT_EQ(lgv::percent_decode_lossy(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PercentDecode,
    ::testing::Values(DecodeCase{"plain", "plain"}, DecodeCase{"%41%62", "Ab"}, DecodeCase{"a+b", "a+b"},
                      DecodeCase{"%4", "%4"}, DecodeCase{"%", "%"}, DecodeCase{"%%41", "%A"},
                      DecodeCase{"%G1", "%G1"}, DecodeCase{"%c3%a9", "é"},
                      DecodeCase{"%F0%9F%98%80", "\xF0\x9F\x98\x80"},
                      // One replacement character per maximal invalid subpart.
                      DecodeCase{"%FF", "\uFFFD"}, DecodeCase{"%C3", "\uFFFD"}, DecodeCase{"%C3x", "\uFFFDx"},
                      DecodeCase{"%E4%B8", "\uFFFD"}, DecodeCase{"%E4%B8%E4%B8%AD", "\uFFFD中"},
                      DecodeCase{"%ED%A0%80", "\uFFFD\uFFFD\uFFFD"}, DecodeCase{"%C0%AF", "\uFFFD\uFFFD"},
                      DecodeCase{"%F4%90%80%80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"\xFF/a", "\uFFFD/a"}));

}  // namespace
