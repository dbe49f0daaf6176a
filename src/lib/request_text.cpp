#include "lib/request_text.hpp"

#include <cstddef>

#include "lib/arg_messages.hpp"

namespace lgv {
namespace {

using json = nlohmann::json;

// Builds the value as the JSON library's own DOM parser does (a repeated key keeps its last value),
// except for the "fileBytes" array of the top-level "args" object, which it decodes into bytes.
class RequestBuilder : public nlohmann::json_sax<json> {
 public:
  ParsedRequest result;

  bool null() override { return scalar(nullptr); }
  bool boolean(bool v) override { return scalar(v); }
  // "-0" arrives as a signed zero and is a byte like any other.
  bool number_integer(number_integer_t v) override {
    if (taking_ == 1 && !taken().fault && v >= 0 && v <= 255) return byte(v);
    return scalar(v);
  }
  bool number_unsigned(number_unsigned_t v) override {
    if (taking_ == 1 && !taken().fault && v <= 255) return byte(v);
    return scalar(v);
  }
  bool number_float(number_float_t v, const string_t&) override { return scalar(v); }
  bool string(string_t& v) override { return scalar(std::move(v)); }
  bool binary(binary_t& v) override { return scalar(std::move(v)); }

  bool start_object(std::size_t) override { return open(json::value_t::object); }
  bool start_array(std::size_t) override {
    if (taking_ == 0 && next_is_file_bytes_) {
      next_is_file_bytes_ = false;
      *slot_ = json::array();  // the bytes stand apart; see TakenBytes
      result.file_bytes.emplace();
      taking_ = 1;
      return true;
    }
    return open(json::value_t::array);
  }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& k) override {
    if (taking_ != 0) return true;
    json* object = stack_.back();
    if (stack_.size() == 1) {
      next_is_args_ = k == "args";
      // A repeated "args" replaces the earlier one and whatever was taken from it.
      if (next_is_args_) {
        args_ = nullptr;
        result.file_bytes.reset();
      }
      next_is_file_bytes_ = false;
    } else {
      next_is_args_ = false;
      next_is_file_bytes_ = object == args_ && k == kFileBytesKey;
      if (next_is_file_bytes_) result.file_bytes.reset();
    }
    slot_ = &(*object)[k];
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  TakenBytes& taken() { return *result.file_bytes; }

  template <class N>
  bool byte(N v) {
    taken().bytes.push_back(static_cast<std::uint8_t>(v));
    return true;
  }

  // Inside the taken array: depth 1 holds its elements; deeper levels belong to an element.
  bool take(const json& element) {
    if (taking_ == 1 && !taken().fault) {
      taken().fault =
          element.is_number_integer() ? msg::invalid_value(element, "u8") : msg::invalid_type(element, "u8");
    }
    return true;
  }

  template <class V>
  bool scalar(V&& v) {
    if (taking_ != 0) return take(json(std::forward<V>(v)));
    next_is_file_bytes_ = false;
    next_is_args_ = false;
    place(json(std::forward<V>(v)));
    return true;
  }

  bool open(json::value_t type) {
    if (taking_ != 0) {
      take(json(type));
      ++taking_;
      return true;
    }
    const bool is_args = next_is_args_ && type == json::value_t::object;
    next_is_file_bytes_ = false;
    next_is_args_ = false;
    json* opened = place(json(type));
    if (is_args) args_ = opened;
    stack_.push_back(opened);
    return true;
  }

  bool close() {
    if (taking_ != 0) {
      --taking_;
      return true;
    }
    stack_.pop_back();
    return true;
  }

  json* place(json&& v) {
    if (stack_.empty()) {
      result.value = std::move(v);
      return &result.value;
    }
    json* parent = stack_.back();
    if (parent->is_array()) {
      auto& array = parent->get_ref<json::array_t&>();
      array.push_back(std::move(v));
      return &array.back();
    }
    *slot_ = std::move(v);
    return slot_;
  }

  std::vector<json*> stack_;
  json* slot_ = nullptr;  // the object member the next value goes to
  json* args_ = nullptr;  // the top-level "args" object, once it is open
  bool next_is_args_ = false;
  bool next_is_file_bytes_ = false;
  int taking_ = 0;  // nesting depth inside the taken array; 0 outside it
};

// ---- the common case, read by hand ----------------------------------------------------------
// A save's text is almost all one array of small integers. When a structural scan finds exactly one
// top-level "args" object with exactly one "fileBytes" key, whose array holds only plain integers
// 0..255, the array is read here and the rest of the text (with [] in its place) goes to the JSON
// library. Anything else takes the general path above, so the fast path never decides a case alone.

struct Span {
  std::size_t begin = 0, end = 0;  // the array, brackets included
};

class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}

  // The array's span and bytes, or nullopt when the general path must decide.
  std::optional<Span> find_file_bytes(std::vector<std::uint8_t>& bytes) {
    std::optional<Span> found;
    int args_seen = 0, arrays_seen = 0;
    ws();
    if (!eat('{')) return std::nullopt;
    ws();
    if (eat('}')) return std::nullopt;
    for (;;) {
      std::string_view key;
      if (!plain_key(key)) return std::nullopt;
      if (key == "args") {
        ++args_seen;
        ws();
        if (peek() == '{') {
          if (!args_object(found, bytes, arrays_seen)) return std::nullopt;
        } else if (!skip_value()) {
          return std::nullopt;
        }
      } else if (!skip_value()) {
        return std::nullopt;
      }
      ws();
      if (eat(',')) {
        ws();
        continue;
      }
      if (eat('}')) break;
      return std::nullopt;
    }
    if (args_seen != 1 || arrays_seen != 1) return std::nullopt;
    return found;
  }

 private:
  bool args_object(std::optional<Span>& found, std::vector<std::uint8_t>& bytes, int& keys_seen) {
    eat('{');
    ws();
    if (eat('}')) return true;
    for (;;) {
      std::string_view key;
      if (!plain_key(key)) return false;
      ws();
      if (key == kFileBytesKey) {
        ++keys_seen;
        if (peek() != '[' || !byte_array(found, bytes)) return false;
      } else if (!skip_value()) {
        return false;
      }
      ws();
      if (eat(',')) {
        ws();
        continue;
      }
      return eat('}');
    }
  }

  // [ int , int ... ] with each int a JSON integer 0..255 written plainly ("0", "7", "255").
  bool byte_array(std::optional<Span>& found, std::vector<std::uint8_t>& bytes) {
    const std::size_t begin = i_;
    eat('[');
    ws();
    bytes.clear();
    bytes.reserve((s_.size() - i_) / 2);
    if (!eat(']')) {
      for (;;) {
        if (i_ >= s_.size()) return false;
        unsigned value = 0;
        const char first = s_[i_];
        if (first == '0') {
          ++i_;
        } else if (first >= '1' && first <= '9') {
          int digits = 0;
          while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            if (++digits > 3) return false;
            value = value * 10 + static_cast<unsigned>(s_[i_++] - '0');
          }
          if (value > 255) return false;
        } else {
          return false;
        }
        if (i_ < s_.size() && (s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E')) return false;
        bytes.push_back(static_cast<std::uint8_t>(value));
        ws();
        if (eat(',')) {
          ws();
          continue;
        }
        if (eat(']')) break;
        return false;
      }
    }
    found = Span{begin, i_};
    return true;
  }

  // A key without escapes (an escaped key could spell a name the scan does not see), then ':'.
  bool plain_key(std::string_view& key) {
    if (!eat('"')) return false;
    const std::size_t begin = i_;
    while (i_ < s_.size() && s_[i_] != '"') {
      if (s_[i_] == '\\') return false;
      ++i_;
    }
    if (i_ >= s_.size()) return false;
    key = s_.substr(begin, i_ - begin);
    ++i_;
    ws();
    return eat(':');
  }

  // Skips one value without judging it (the JSON library does that afterwards).
  bool skip_value() {
    ws();
    int depth = 0;
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == '"') {
        ++i_;
        while (i_ < s_.size() && s_[i_] != '"') i_ += s_[i_] == '\\' ? 2 : 1;
        if (i_ >= s_.size()) return false;
        ++i_;
        if (depth == 0) return true;
      } else if (c == '{' || c == '[') {
        ++depth;
        ++i_;
      } else if (c == '}' || c == ']') {
        if (depth == 0) return true;
        ++i_;
        if (--depth == 0) return true;
      } else if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
        return true;
      } else {
        ++i_;
      }
    }
    return false;
  }

  void ws() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool eat(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }

  std::string_view s_;
  std::size_t i_ = 0;
};

std::optional<ParsedRequest> parse_general(std::string_view text) {
  RequestBuilder builder;
  if (!json::sax_parse(text, &builder)) return std::nullopt;
  return std::move(builder.result);
}

}  // namespace

std::optional<ParsedRequest> parse_request(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  const auto span = Scanner(text).find_file_bytes(bytes);
  if (!span) return parse_general(text);
  std::string rest;
  rest.reserve(text.size() - (span->end - span->begin) + 2);
  rest.append(text.substr(0, span->begin));
  rest += "[]";
  rest.append(text.substr(span->end));
  auto parsed = parse_general(rest);
  if (!parsed) return std::nullopt;
  if (!parsed->file_bytes || !parsed->file_bytes->bytes.empty()) return parse_general(text);
  parsed->file_bytes->bytes = std::move(bytes);
  return parsed;
}

}  // namespace lgv
