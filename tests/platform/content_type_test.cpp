/*
 * Checks content_type_for. A fixed set of extensions decides the type outright, matched without
 * regard to case and even when the bytes say otherwise. Any other file is typed from its leading
 * bytes, so a wrong extension or none at all is overridden. Unrecognised, empty or too-short
 * content gets the generic binary type. A name that is only an extension, or an extension on a
 * folder segment, does not count.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "platform/content_type.hpp"

namespace {

struct TypeCase {
  const char* path;
  std::string bytes;
  const char* type;
};
void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << c.path;
}

class ContentType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ContentType, ByExtensionThenByContent) {
  EXPECT_EQ(lgv::content_type_for(GetParam().path, GetParam().bytes), GetParam().type);
}

// The length is passed explicitly because the literals contain NUL bytes, which would otherwise
// end the string early.
const std::string png{"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16};
const std::string webp{"RIFF\x1a\0\0\0WEBPVP8L", 16};

INSTANTIATE_TEST_SUITE_P(
    Files, ContentType,
    ::testing::Values(
        TypeCase{"/index.html", "", "text/html"}, TypeCase{"/a/b.js", "", "text/javascript"},
        TypeCase{"/s.css", "", "text/css"}, TypeCase{"/p.svg", "", "image/svg+xml"},
        TypeCase{"/d.json", "", "application/json"}, TypeCase{"/f.ico", "", "image/vnd.microsoft.icon"},
        // The extension wins over the content for the listed types.
        TypeCase{"/fake.js", png, "text/javascript"}, TypeCase{"/UPPER.HTML", "", "text/html"},
        // Everything else is typed from its leading bytes.
        TypeCase{"/logo.webp", webp, "image/webp"}, TypeCase{"/logo.png", png, "image/png"},
        TypeCase{"/picture", png, "image/png"}, TypeCase{"/mislabelled.webp", png, "image/png"},
        TypeCase{"/photo.jpg", "\xff\xd8\xff\xe0", "image/jpeg"}, TypeCase{"/a.gif", "GIF89a..", "image/gif"},
        TypeCase{"/f.woff2", "wOF2....", "font/woff2"}, TypeCase{"/f.woff", "wOFF....", "font/woff"},
        TypeCase{"/doc.pdf", "%PDF-1.7", "application/pdf"},
        TypeCase{"/notes.txt", "hello", "application/octet-stream"},
        TypeCase{"/empty.webp", "", "application/octet-stream"},
        TypeCase{"/short.webp", "RIFF", "application/octet-stream"},
        TypeCase{"/.js", "", "application/octet-stream"},
        TypeCase{"/dir.js/file", "", "application/octet-stream"}));

}  // namespace
