/*
 * Builds a temporary data folder whose cards folder holds plain files, a save temporary, a
 * subfolder, and symbolic links. The links point inside the folder, at the temporary, at a file
 * beside the folder, and at the parent folder. A request is "/" plus the page's encoded absolute
 * path. Only requests ending at a regular, non-temporary file directly inside cards are served,
 * and every refusal repeats the request unchanged. A last test maps picture extensions to content
 * types, without regard to case.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/card_file.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// A data folder with cards/, a file beside it, a subfolder and links in and out of cards/.
class CardFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(cards() / "sub");
    write(cards() / "p1_front.png", "front");
    write(cards() / "a b%.jpg", "spaced");
    write(cards() / ".lgv-save-Ycm5N8", "half a card");
    // The link gives an allowed picture extension to the temporary file, so refusing it shows that
    // the target the link resolves to is what gets judged.
    fs::create_symlink(cards() / ".lgv-save-Ycm5N8", cards() / "to-temporary.png");
    write(cards() / "sub" / "deep.png", "deep");
    write(tmp_.path() / "lingvale.db", "database");
    fs::create_symlink(tmp_.path() / "lingvale.db", cards() / "escape.png");
    fs::create_symlink(cards() / "p1_front.png", cards() / "alias.png");
    // "up" leads back to the data folder, so requests through it can leave cards and come back
    // into it.
    fs::create_directory_symlink(tmp_.path(), cards() / "up");
  }
  static void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path cards() const { return tmp_.path() / "cards"; }
  // The request path the page's convertFileSrc(path, "lgv-card") makes: "/" + encodeURIComponent(path).
  static std::string encoded(const std::string& path) {
    std::string out = "/";
    for (unsigned char c : path) {
      if (std::isalnum(c) ||
          std::string_view{"-_.!~*'()"}.find(static_cast<char>(c)) != std::string_view::npos) {
        out.push_back(static_cast<char>(c));
      } else {
        static const char hex[] = "0123456789ABCDEF";
        // Upper-case hex digits: the high four bits, then the low four.
        out += {'%', hex[c >> 4], hex[c & 15]};
      }
    }
    return out;
  }
  lgv::test::TempDir tmp_;
};

TEST_F(CardFolder, ServesOnlyRegularFilesDirectlyInTheCardsFolder) {
  const std::string c = cards().string();
  const std::string d = tmp_.path().string();
  struct Case {
    std::string request;
    const char* served;  // the file's content, or nullptr when refused
  };
  // Paths containing ".." are refused even when they would end inside the folder, while the route
  // through the up link is served. A relative name, a trailing encoded NUL, the folder itself, its
  // subfolder and an empty request are all refused.
  const Case cases[] = {
      {encoded(c + "/p1_front.png"), "front"},
      {"/" + c + "/p1_front.png", "front"},  // unencoded slashes name the same file
      {encoded(c + "/a b%.jpg"), "spaced"},
      {encoded(c + "/alias.png"), "front"},  // a link that stays inside the folder
      {encoded(d + "/lingvale.db"), nullptr},
      {encoded(c + "/../lingvale.db"), nullptr},
      {encoded(c + "/../cards/p1_front.png"), nullptr},
      {encoded(c + "/escape.png"), nullptr},
      {encoded(c + "/up/lingvale.db"), nullptr},
      {encoded(c + "/up/cards/p1_front.png"), "front"},  // a way round that ends in the folder again
      {encoded(c + "/sub/deep.png"), nullptr},
      {encoded(c + "/.lgv-save-Ycm5N8"), nullptr},  // the store's temporary file
      {encoded(c + "/to-temporary.png"), nullptr},
      {encoded(c + "/sub"), nullptr},
      {encoded(c), nullptr},
      {encoded(c + "/"), nullptr},
      {encoded(c + "/."), nullptr},
      {encoded(c + "/missing.png"), nullptr},
      {encoded("p1_front.png"), nullptr},
      {encoded(c + "/p1_front.png") + "%00", nullptr},
      {"/", nullptr},
      {"", nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.request);
    const auto got = lgv::read_card_file(cards(), k.request);
    if (k.served) {
      ASSERT_TRUE(got.has_value()) << got.error();
      EXPECT_EQ(got->bytes, k.served);
    } else {
      ASSERT_FALSE(got.has_value());
      // The error repeats the raw request, not the decoded path.
      EXPECT_EQ(got.error(), "card not found: " + k.request);
    }
  }
}

TEST_F(CardFolder, MissingCardsFolderServesNothing) {
  fs::remove_all(cards());
  // With the cards folder removed, resolve_card_file must return no value for a file that existed
  // before.
  EXPECT_FALSE(lgv::resolve_card_file(cards(), encoded(cards().string() + "/p1_front.png")).has_value());
}

// The extension decides the type without regard to case; anything not listed, including no
// extension, gets the generic binary type.
TEST(CardContentType, PictureTypesByExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.png", "image/png"},
      {"a.JPG", "image/jpeg"},
      {"a.jpeg", "image/jpeg"},
      {"a.gif", "image/gif"},
      {"a.webp", "image/webp"},
      {"a.bmp", "image/bmp"},
      {"a.HEIC", "image/heic"},
      {"a.pdf", "application/octet-stream"},
      {"a", "application/octet-stream"},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(lgv::card_content_type(name), type) << name;
}

}  // namespace
