// Field tables: one constexpr list per record of (column or key name, member), declared beside the
// record's struct. SELECT and INSERT lists, binds, the row reader, the JSON writer and the input
// decoder all walk the same list, so a field is named once and its position cannot drift.
#pragma once

#include <cstddef>
#include <optional>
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

// An update form's member for a field the record holds as T: optional, so that "left out" can be told
// from any value.
template <class T>
struct AsOptional {
  using type = std::optional<T>;
};
template <class T>
struct AsOptional<std::optional<T>> {
  using type = std::optional<T>;
};
template <class T>
using Optional = typename AsOptional<T>::type;

}  // namespace lgv::db

// ---- one list per record family ----------------------------------------------------------------
//
// A stored record and its input forms are written from one list, so a field named once becomes a
// member of every struct it belongs to and an entry of each one's field table, in the list's order
// (which is also the SELECT order, the JSON order and a form's array positions):
//
//   #define LGV_THING_FIELDS(X) X(type, name, record, create, update) ...
//
// The last three say how the field appears in the record, its create form and its update form:
// `in` (a member of the type given), `opt` (a member of that type made optional: a field the record
// always has that an update may leave out; an optional type stays as it is) or `no` (not a member).
// A form's plain texts and integers are required, its optionals not (see lib/input_records.hpp).
//
//   struct Thing { LGV_THING_FIELDS(LGV_RECORD_MEMBER) };
//   LGV_FIELD_TABLE(Thing, LGV_THING_FIELDS, RECORD)

#define LGV_RECORD_MEMBER(type, name, record, create, update) LGV_MEMBER_##record(type, name)
#define LGV_CREATE_MEMBER(type, name, record, create, update) LGV_MEMBER_##create(type, name)
#define LGV_UPDATE_MEMBER(type, name, record, create, update) LGV_MEMBER_##update(type, name)
#define LGV_MEMBER_in(type, name) type name{};
#define LGV_MEMBER_opt(type, name) ::lgv::db::Optional<type> name{};
#define LGV_MEMBER_no(type, name)

#define LGV_RECORD_ENTRY(type, name, record, create, update) LGV_ENTRY_##record(name)
#define LGV_CREATE_ENTRY(type, name, record, create, update) LGV_ENTRY_##create(name)
#define LGV_UPDATE_ENTRY(type, name, record, create, update) LGV_ENTRY_##update(name)
#define LGV_ENTRY_in(name) ::lgv::db::field(#name, &Self::name),
#define LGV_ENTRY_opt(name) ::lgv::db::field(#name, &Self::name),
#define LGV_ENTRY_no(name)

// The field table of struct R (inside namespace lgv::db) from the RECORD, CREATE or UPDATE column
// of LIST; R's type name is the record's name in decoding messages.
#define LGV_FIELD_TABLE(R, LIST, COLUMN)                            \
  template <>                                                       \
  struct RecordFields<R> {                                          \
    using Self = R;                                                 \
    static constexpr std::string_view name = #R;                    \
    static constexpr std::tuple fields{LIST(LGV_##COLUMN##_ENTRY)}; \
  };
