#pragma once
// Small text helpers for search and matching. Texts are UTF-8; case folding touches ASCII only,
// which is what pinyin, codes and English names need.
#include <string>
#include <string_view>
#include <vector>

namespace lgv::service::text {

std::string trim(std::string_view s);
std::string lower(std::string_view s);
// Lower case with spaces, hyphens, apostrophes and dots removed: "Bu Zhong Yi-Qi" -> "buzhongyiqi".
std::string fold(std::string_view s);
bool contains(std::string_view haystack, std::string_view needle);
bool starts_with(std::string_view s, std::string_view prefix);
// True when `needle` occurs in `haystack` not glued to a letter or digit on either side
// (so "LU1" is not found inside "LU10").
bool contains_word(std::string_view haystack, std::string_view needle);
// True when `needle` occurs in `haystack` starting at a word boundary; suffixes may follow, so
// "exhaust" is found in "exhausted" but "ibs" is not found in "ribs".
bool contains_from_word_start(std::string_view haystack, std::string_view needle);
// Splits UTF-8 text into code points (each as its own string).
std::vector<std::string> code_points(std::string_view s);
// The number of code points: what a person counts as characters, and what every length limit counts.
std::size_t length(std::string_view s);
bool has_cjk(std::string_view s);
// Adjacent pairs of CJK characters of `s` (runs of other characters break the pairs);
// a lone CJK character counts as a one-character piece.
std::vector<std::string> cjk_pieces(std::string_view s);
// ASCII words of at least two letters, lower-cased.
std::vector<std::string> words(std::string_view s);
std::string join(const std::vector<std::string>& parts, std::string_view sep);
void replace_all(std::string& s, std::string_view from, std::string_view to);

}  // namespace lgv::service::text
