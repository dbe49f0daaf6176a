// Field tables: one constexpr list per record of (column or key name, member), declared beside the
// record's struct. SELECT and INSERT lists, binds, the row reader, the JSON writer and the input
// decoder all walk the same list, so a field is named once and its position cannot drift.
#pragma once

#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace lgv::db {

template <class R, class T>
struct Field {
  using record = R;
  using type = T;
  std::string_view name;  // the column, the JSON key and the input key
  T R::*member;
  std::string_view column;  // the SELECT expression when it is not `name` ("p.name")

  constexpr std::string_view sql() const { return column.empty() ? name : column; }
};

template <class R, class T>
constexpr Field<R, T> field(std::string_view name, T R::*member, std::string_view column = {}) {
  return {name, member, column};
}

// Specialised beside each record: `static constexpr std::string_view name` (the record's type name
// in decoding messages) and `static constexpr std::tuple fields`.
template <class R>
struct RecordFields;

template <class R>
inline constexpr std::size_t field_count = std::tuple_size_v<decltype(RecordFields<R>::fields)>;

// Calls `f(field)` for every field of R in declared order.
template <class R, class F>
constexpr void for_each_field(F&& f) {
  std::apply([&](const auto&... fs) { (f(fs), ...); }, RecordFields<R>::fields);
}

// Calls `f(field, index)` for every field while `f` answers true; answers whether all did.
template <class R, class F>
constexpr bool all_fields(F&& f) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (f(std::get<I>(RecordFields<R>::fields), I) && ...);
  }
  (std::make_index_sequence<field_count<R>>{});
}

template <std::size_t I, class From, class To>
constexpr void copy_one(const From& from, To& to) {
  constexpr auto source = std::get<I>(RecordFields<From>::fields);
  [&]<std::size_t... J>(std::index_sequence<J...>) {
    (
        [&] {
          constexpr auto target = std::get<J>(RecordFields<To>::fields);
          if constexpr (source.name == target.name) {
            static_assert(std::is_same_v<typename std::remove_cvref_t<decltype(source)>::type,
                                         typename std::remove_cvref_t<decltype(target)>::type>,
                          "same-named fields must have the same type");
            to.*target.member = from.*source.member;
          }
        }(),
        ...);
  }
  (std::make_index_sequence<field_count<To>>{});
}

// Copies every field of `from` into the field of `to` that has the same name.
template <class From, class To>
constexpr void copy_same_named(const From& from, To& to) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (copy_one<I>(from, to), ...);
  }
  (std::make_index_sequence<field_count<From>>{});
}

}  // namespace lgv::db
