/*
 * Decodes JSON arguments into the db input records through a per-record field table built at
 * compile time from db::RecordFields. make_table turns each record's field list into a RecordTable
 * of key names and member-pointer slots. decode_with sends an object to decode_object and an array
 * to decode_array, and both write every field through decode_field. decode_record_arg looks the
 * argument up first and wraps any failure as a rejection naming the key and the command. The
 * explicit instantiations at the end limit the templates to the seven listed records.
 */
#include "lib/input_records.hpp"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "base/try.hpp"
#include "lib/arg_messages.hpp"

namespace lgv {
namespace {

using db::OptInt;
using db::OptText;

// The variant's index tells the field's kind (0 text, 1 optional text, 2 integer, 3 optional
// integer), and both Field::required and decode_field depend on that order.
template <class R>
using Slot = std::variant<std::string R::*, OptText R::*, std::int32_t R::*, OptInt R::*>;

template <class R>
struct Field {
  std::string_view key;
  Slot<R> slot;
  // Plain texts and integers are required; the optional kinds never are.
  bool required() const { return slot.index() == 0 || slot.index() == 2; }
};

template <class R, std::size_t N>
struct RecordTable {
  std::string_view name;  // "PatientCreate"
  std::array<Field<R>, N> fields;
};

// Decodes `v` into the record field `slot` names.
template <class R>
Decoded<void> decode_field(R& record, const Slot<R>& slot, const nlohmann::json& v) {
  return std::visit(
      [&](auto member) -> Decoded<void> {
        using T = std::remove_reference_t<decltype(record.*member)>;
        // The branch is chosen at compile time from the member's type, so each alternative
        // compiles only its own reader; the last branch can only be OptInt, since Slot has no
        // fifth kind.
        if constexpr (std::is_same_v<T, std::string>) {
          LGV_ASSIGN_OR_RETURN(record.*member, value::text(v));
        } else if constexpr (std::is_same_v<T, OptText>) {
          LGV_ASSIGN_OR_RETURN(record.*member, value::opt_text(v));
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
          LGV_ASSIGN_OR_RETURN(record.*member, value::i32(v));
        } else {
          LGV_ASSIGN_OR_RETURN(record.*member, value::opt_i32(v));
        }
        return {};
      },
      slot);
}

template <class R, std::size_t N>
Decoded<R> decode_object(const RecordTable<R, N>& table, const nlohmann::json::object_t& obj) {
  R record{};
  // One bit per table field, set when its key is met, so the check after the walk names the first
  // missing required field in declared order.
  std::bitset<N> seen;
  // The object is a map: its entries come in ascending byte order of the key, one per key.
  for (const auto& [key, v] : obj) {
    for (std::size_t i = 0; i < N; ++i) {
      // A linear search over the table; a key that matches no field leaves no trace and raises no
      // error.
      if (table.fields[i].key != key) continue;
      // A bad value ends decoding at once, before any later key or the required-field check is
      // looked at.
      LGV_TRY(decode_field(record, table.fields[i].slot, v));
      seen.set(i);
      break;
    }
  }
  // Optional fields that are absent keep the value R{} gave them.
  for (std::size_t i = 0; i < N; ++i) {
    if (table.fields[i].required() && !seen.test(i)) {
      return std::unexpected(msg::missing_field(table.fields[i].key));
    }
  }
  return record;
}

template <class R, std::size_t N>
Decoded<R> decode_array(const RecordTable<R, N>& table, const nlohmann::json::array_t& arr) {
  R record{};
  for (std::size_t i = 0; i < N; ++i) {
    // Tested before element i is read, so a short array fails at its first missing position: with
    // N = 5 and 3 elements, i = 3 reports length 3 against "struct NAME with 5 elements".
    if (arr.size() == i) {
      return std::unexpected(msg::invalid_length(
          i, "struct " + std::string(table.name) + " with " + std::to_string(N) + " elements"));
    }
    LGV_TRY(decode_field(record, table.fields[i].slot, arr[i]));
  }
  // Extra elements are reported only after all N fields have decoded, so a bad value among the
  // first N is reported instead of the length.
  if (arr.size() > N) return std::unexpected(msg::invalid_length(arr.size(), "fewer elements in array"));
  return record;
}

template <class R, std::size_t N>
Decoded<R> decode_with(const RecordTable<R, N>& table, const nlohmann::json& v) {
  if (v.is_object()) return decode_object(table, v.get_ref<const nlohmann::json::object_t&>());
  if (v.is_array()) return decode_array(table, v.get_ref<const nlohmann::json::array_t&>());
  // Strings, numbers, booleans and null all end up here as the wrong type for the struct.
  return std::unexpected(msg::invalid_type(v, "struct " + std::string(table.name)));
}

// The decoder's view of a record's field table (declared order = array positions).
template <class R>
constexpr auto make_table() {
  // The index sequence expands once per entry of db::RecordFields<R>::fields, pairing each name
  // with its member pointer as the matching Slot alternative; the array order is the position
  // order decode_array reads.
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return RecordTable<R, sizeof...(I)>{
        db::RecordFields<R>::name,
        {Field<R>{std::get<I>(db::RecordFields<R>::fields).name,
                  Slot<R>(std::get<I>(db::RecordFields<R>::fields).member)}...}};
  }
  (std::make_index_sequence<db::field_count<R>>{});
}

// One constant table per record type, so no table is built at call time.
template <class R>
constexpr auto kTable = make_table<R>();

}  // namespace

template <class R>
Decoded<R> decode_record(const nlohmann::json& value) {
  return decode_with(kTable<R>, value);
}

template <class R>
Decoded<R> decode_record_arg(const CommandArgs& args, std::string_view cmd, std::string_view key) {
  // An error from find_arg is returned unchanged; a null pointer means the key is absent and
  // becomes the missing-key rejection.
  LGV_ASSIGN_OR_RETURN(const nlohmann::json* found, find_arg(args, cmd, key));
  if (found == nullptr) return std::unexpected(msg::rejection(key, cmd, msg::missing_key(cmd, key)));
  auto record = decode_record<R>(*found);
  if (!record) return std::unexpected(msg::rejection(key, cmd, record.error()));
  return record;
}

// A record type not listed below has no definitions of either template to link against.
#define LGV_INSTANTIATE(R)                                             \
  template Decoded<db::R> decode_record<db::R>(const nlohmann::json&); \
  template Decoded<db::R> decode_record_arg<db::R>(const CommandArgs&, std::string_view, std::string_view);
LGV_INSTANTIATE(PatientCreate)
LGV_INSTANTIATE(PatientUpdate)
LGV_INSTANTIATE(VisitCreate)
LGV_INSTANTIATE(VisitBillingUpdate)
LGV_INSTANTIATE(TreatmentPlanCreate)
LGV_INSTANTIATE(TreatmentPlanUpdate)
LGV_INSTANTIATE(ClinicProfileUpdate)
#undef LGV_INSTANTIATE

}  // namespace lgv
