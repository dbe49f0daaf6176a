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
  bool number_integer(number_integer_t v) override { return scalar(v); }
  bool number_unsigned(number_unsigned_t v) override {
    if (taking_ == 1 && !taken().fault) {
      if (v <= 255) {
        taken().bytes.push_back(static_cast<std::uint8_t>(v));
        return true;
      }
    }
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

  // Inside the taken array: depth 1 holds its elements; deeper levels belong to an element.
  bool take(const json& element) {
    if (taking_ == 1 && !taken().fault) {
      taken().fault = element.is_number_integer() ? msg::invalid_value(element, "u8")
                                                  : msg::invalid_type(element, "u8");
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
  json* slot_ = nullptr;   // the object member the next value goes to
  json* args_ = nullptr;   // the top-level "args" object, once it is open
  bool next_is_args_ = false;
  bool next_is_file_bytes_ = false;
  int taking_ = 0;  // nesting depth inside the taken array; 0 outside it
};

}  // namespace

std::optional<ParsedRequest> parse_request(std::string_view text) {
  RequestBuilder builder;
  if (!json::sax_parse(text, &builder)) return std::nullopt;
  return std::move(builder.result);
}

}  // namespace lgv
