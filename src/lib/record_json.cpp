/*
 * Writes output records as compact JSON in two ways: from an in-memory record through
 * ObjectWriter, or straight from a result row, reading column i by the type of field i.
 * write_row_json writes one object, while write_row_cells sends each cell's text into a
 * ListColumns table and ends the row only after every column was read. Text read from a row skips
 * the UTF-8 check that in-memory strings get. Five records are instantiated for rows; to_json
 * covers seven.
 */
#include "lib/record_json.hpp"

#include <type_traits>

#include "base/try.hpp"
#include "lib/json_write.hpp"

namespace lgv {
namespace {

// Writes one object field by field; the first field gets no comma.
class ObjectWriter {
 public:
  // The brace opens on construction and closes on destruction, so the object is complete once the
  // writer leaves scope; copying is deleted so that no second writer can close it again.
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  ObjectWriter& field(std::string_view key, const std::string& v) {
    this->key(key);
    append_json_string(out_, std::string_view(v));
    return *this;
  }
  ObjectWriter& field(std::string_view key, const db::OptText& v) {
    this->key(key);
    append_json_string(out_, v);
    return *this;
  }
  ObjectWriter& field(std::string_view key, std::int32_t v) {
    this->key(key);
    append_json_int(out_, v);
    return *this;
  }
  ObjectWriter& field(std::string_view key, const db::OptInt& v) {
    this->key(key);
    if (v) {
      append_json_int(out_, *v);
    } else {
      // An absent integer is written as null, like an absent text.
      out_ += "null";
    }
    return *this;
  }
  ObjectWriter& field(std::string_view key, std::uint64_t v) {
    this->key(key);
    append_json_uint(out_, v);
    return *this;
  }

 private:
  void key(std::string_view k) {
    // first_ keeps the comma off the first key only.
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += k;  // keys are fixed snake_case names: nothing to escape
    out_ += "\":";
  }

  std::string& out_;
  bool first_ = true;
};

// Every field of the record's table, in order.
template <class R>
void write_record(std::string& out, const R& r) {
  // The closing brace is written when w is destroyed at the end of this function, after the last
  // field.
  ObjectWriter w(out);
  db::for_each_field<R>([&](const auto& f) { w.field(f.name, r.*f.member); });
}

// Writes one column of a row as the field's JSON value.
template <class T>
db::Result<void> write_column(std::string& out, const db::RowView& row, int col) {
  // T is the record member's type; the static_assert below stops any type other than the four
  // kinds at compile time.
  if constexpr (std::is_same_v<T, std::string>) {
    LGV_ASSIGN_OR_RETURN(const std::string_view v, row.text(col));
    // Written without the UTF-8 check, like text already known to be well-formed.
    append_valid_json_string(out, v);
  } else if constexpr (std::is_same_v<T, db::OptText>) {
    LGV_ASSIGN_OR_RETURN(const auto v, row.opt_text(col));
    if (v) {
      append_valid_json_string(out, *v);
    } else {
      out += "null";
    }
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    LGV_ASSIGN_OR_RETURN(const std::int32_t v, row.int32(col));
    append_json_int(out, v);
  } else {
    static_assert(std::is_same_v<T, db::OptInt>);
    LGV_ASSIGN_OR_RETURN(const auto v, row.opt_int32(col));
    if (v) {
      append_json_int(out, *v);
    } else {
      out += "null";
    }
  }
  return {};
}

}  // namespace

template <class R>
db::Result<void> write_row_json(std::string& out, const db::RowView& row) {
  // Holds the result of the latest column; if it holds an error after the walk, that error is
  // returned and the closing brace is left off.
  db::Result<void> written;
  out += '{';
  db::all_fields<R>([&](const auto& f, std::size_t i) {
    if (i != 0) out += ',';
    out += '"';
    out += f.name;
    out += "\":";
    // Column i is read as field i, so the statement must select its columns in the record's field
    // order.
    written = write_column<typename std::remove_cvref_t<decltype(f)>::type>(out, row, static_cast<int>(i));
    return written.has_value();
  });
  if (!written) return written;
  out += '}';
  return {};
}

template <class R>
db::Result<void> write_row_cells(ListColumns& table, const db::RowView& row, std::string& scratch) {
  db::Result<void> written;
  db::all_fields<R>([&](const auto& f, std::size_t i) {
    // scratch is reused for every cell and across rows, so the cell buffer is not reallocated each
    // time; add copies whatever it keeps.
    scratch.clear();
    written =
        write_column<typename std::remove_cvref_t<decltype(f)>::type>(scratch, row, static_cast<int>(i));
    if (written) table.add(i, scratch);
    return written.has_value();
  });
  if (!written) return written;
  // Reached only when every column was read, so rows_ counts complete rows.
  table.end_row();
  return {};
}

template <class R>
std::vector<std::string_view> field_names() {
  std::vector<std::string_view> names;
  // Names come in for_each_field order; these are the keys handed to ListColumns.
  db::for_each_field<R>([&](const auto& f) { names.emplace_back(f.name); });
  return names;
}

// Only these five record types have the row writers and field_names defined.
#define LGV_LISTED_RECORD(R)                                                                    \
  template db::Result<void> write_row_json<R>(std::string&, const db::RowView&);                \
  template db::Result<void> write_row_cells<R>(ListColumns&, const db::RowView&, std::string&); \
  template std::vector<std::string_view> field_names<R>();
LGV_LISTED_RECORD(db::Patient)
LGV_LISTED_RECORD(db::Visit)
LGV_LISTED_RECORD(db::TreatmentPlan)
LGV_LISTED_RECORD(db::PlanSession)
LGV_LISTED_RECORD(db::ScheduledSession)
#undef LGV_LISTED_RECORD

void to_json(std::string& out, const db::Patient& r) {
  write_record(out, r);
}
void to_json(std::string& out, const db::Visit& r) {
  write_record(out, r);
}
void to_json(std::string& out, const db::TreatmentPlan& r) {
  write_record(out, r);
}
void to_json(std::string& out, const db::PlanSession& r) {
  write_record(out, r);
}
void to_json(std::string& out, const db::ScheduledSession& r) {
  write_record(out, r);
}
void to_json(std::string& out, const db::ClinicProfile& r) {
  write_record(out, r);
}
void to_json(std::string& out, const ClaimFile& r) {
  write_record(out, r);
}

}  // namespace lgv
