// The arguments of one command call and the decoding of the plain argument kinds.
//
// Every decoder looks one argument up by its camelCase key and gives the value or the full
// rejection text of the call ("invalid args `KEY` for command `CMD`: REASON").
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/request_text.hpp"

namespace lgv {

// How a list answer is written: as the JSON array of its records, or, for the page bridge, a large
// list as columns (see list_columns.hpp).
enum class ListForm { rows, columns };

// What the page passed as a call's arguments: a parsed JSON value, or a raw byte payload that
// is never read as JSON. Borrows the value; it must outlive the call.
class CommandArgs {
 public:
  static CommandArgs json(const nlohmann::json& value) { return CommandArgs(&value, nullptr); }
  // A value whose "fileBytes" array was decoded while its text was parsed (see request_text.hpp).
  static CommandArgs json(const nlohmann::json& value, const TakenBytes* file_bytes) {
    return CommandArgs(&value, file_bytes);
  }
  static CommandArgs raw_bytes() { return CommandArgs(nullptr, nullptr); }
  CommandArgs with_list_form(ListForm form) const {
    CommandArgs copy = *this;
    copy.list_form_ = form;
    return copy;
  }

  bool is_raw_bytes() const { return value_ == nullptr; }
  // The parsed value; only when !is_raw_bytes().
  const nlohmann::json& value() const { return *value_; }
  // The bytes that stand for the value's "fileBytes" array, when they were taken out of it.
  const TakenBytes* file_bytes() const { return file_bytes_; }
  ListForm list_form() const { return list_form_; }

 private:
  CommandArgs(const nlohmann::json* value, const TakenBytes* file_bytes)
      : value_(value), file_bytes_(file_bytes) {}
  const nlohmann::json* value_;
  const TakenBytes* file_bytes_;
  ListForm list_form_ = ListForm::rows;
};

template <class T>
using Decoded = std::expected<T, std::string>;

// The value under `key`, or nullptr when absent; only an object has keys. A raw byte payload
// gives the bytes-payload rejection.
Decoded<const nlohmann::json*> find_arg(const CommandArgs& args, std::string_view cmd, std::string_view key);

Decoded<std::string> decode_text_arg(const CommandArgs& args, std::string_view cmd, std::string_view key);
Decoded<std::optional<std::string>> decode_opt_text_arg(const CommandArgs& args, std::string_view cmd,
                                                        std::string_view key);
Decoded<std::optional<std::int32_t>> decode_opt_i32_arg(const CommandArgs& args, std::string_view cmd,
                                                        std::string_view key);
Decoded<std::vector<std::uint8_t>> decode_bytes_arg(const CommandArgs& args, std::string_view cmd,
                                                    std::string_view key);

// Value rules shared with the input records; they give the bare reason on failure.
namespace value {
Decoded<std::string> text(const nlohmann::json& v);
Decoded<std::optional<std::string>> opt_text(const nlohmann::json& v);
Decoded<std::int32_t> i32(const nlohmann::json& v);
Decoded<std::optional<std::int32_t>> opt_i32(const nlohmann::json& v);
}  // namespace value

}  // namespace lgv
