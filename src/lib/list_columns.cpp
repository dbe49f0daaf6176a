/*
 * Keeps each column of a list either deduplicated (a hash index from cell text to a number, the
 * distinct texts, and one number per row) or plain (the rows' texts joined by commas, with end
 * offsets). add fills a column's cell for the current row and switches the column to plain once it
 * holds too many distinct values. end_row counts rows. write_rows rebuilds the row-object JSON,
 * and write_table picks a single-value, dictionary or plain form for each column.
 */
#include "lib/list_columns.hpp"

#include "lib/json_write.hpp"

namespace lgv {

// columns_ is sized from keys_ after the move, which works because keys_ is declared before
// columns_.
ListColumns::ListColumns(std::vector<std::string_view> keys)
    : keys_(std::move(keys)), columns_(keys_.size()) {}

void ListColumns::Column::append_plain(std::string_view json) {
  if (!ends.empty()) text += ',';
  text += json;
  ends.push_back(static_cast<std::uint32_t>(text.size()));
}

void ListColumns::Column::go_plain() {
  // Replays every row gathered so far, in order; distinct is cleared together with index because
  // its pointers address the index's keys.
  for (const std::uint32_t i : of_row) append_plain(*distinct[i]);
  plain = true;
  index = {};
  distinct = {};
  of_row = {};
}

std::string_view ListColumns::Column::cell(std::size_t row) const {
  if (!plain) return *distinct[of_row[row]];
  // Row 0 starts at 0 and later rows start one past the previous end, skipping the comma: for
  // "1,22,333" with ends {1,4,8}, row 2 spans 5 to 8, which is "333".
  const std::size_t start = row == 0 ? 0 : ends[row - 1] + 1;
  return std::string_view{text}.substr(start, ends[row] - start);
}

void ListColumns::add(std::size_t key, std::string_view json) {
  Column& c = columns_[key];
  // Counted in both forms, for rows_json_size.
  c.bytes += json.size();
  if (c.plain) {
    c.append_plain(json);
    return;
  }
  // Runs of one value (a column of nulls, a plan's own id) skip the hashing.
  if (!c.of_row.empty() && json == *c.distinct[c.of_row.back()]) {
    c.of_row.push_back(c.of_row.back());
    return;
  }
  auto it = c.index.find(json);
  if (it == c.index.end()) {
    it = c.index.emplace(std::string{json}, static_cast<std::uint32_t>(c.distinct.size())).first;
    // Pointers to unordered_map keys stay valid as the map grows, because its nodes do not move.
    c.distinct.push_back(&it->first);
  }
  // rows_ counts finished rows, so the first row allows up to 64 distinct values, and 1000 rows
  // allow 564 before the column goes plain.
  c.of_row.push_back(it->second);
  // A column of ids shows itself within its first rows; it is not hashed to the end.
  if (c.distinct.size() > rows_ / 2 + 64) c.go_plain();
}

std::size_t ListColumns::rows_json_size() const {
  if (rows_ == 0) return 2;
  // [ ] and the commas between rows; per row { } and the commas between fields.
  std::size_t size = 2 + (rows_ - 1) + rows_ * (2 + keys_.size() - 1);
  // Each field adds, per row, its quoted key and colon (key length + 3). For 2 rows with keys id
  // and n and one-byte values: 9 + 12 + 10 = 31, the length of [{"id":1,"n":2},{"id":3,"n":4}].
  for (std::size_t k = 0; k < keys_.size(); ++k) size += rows_ * (keys_[k].size() + 3) + columns_[k].bytes;
  return size;
}

void ListColumns::write_rows(std::string& out) const {
  // The exact size is reserved, so the rows are appended without regrowing.
  out.reserve(out.size() + rows_json_size());
  out += '[';
  for (std::size_t r = 0; r < rows_; ++r) {
    if (r != 0) out += ',';
    out += '{';
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      if (k != 0) out += ',';
      out += '"';
      out += keys_[k];
      out += "\":";
      out += columns_[k].cell(r);
    }
    out += '}';
  }
  out += ']';
}

void ListColumns::write_column(std::string& out, const Column& c) const {
  // The dictionary forms need a deduplicated column with at most a quarter of the rows plus one
  // distinct values; 100 rows allow 26. A plain column always takes form 2.
  const bool pays = !c.plain && c.distinct.size() <= rows_ / 4 + 1;
  if (pays && c.distinct.size() == 1) {
    out += "[0,";
    out += *c.distinct[0];
    out += ']';
    return;
  }
  // With no rows there are no distinct values, so this writes [1,[],[]].
  if (pays) {
    out += "[1,[";
    for (std::size_t i = 0; i < c.distinct.size(); ++i) {
      if (i != 0) out += ',';
      out += *c.distinct[i];
    }
    out += "],[";
    for (std::size_t r = 0; r < rows_; ++r) {
      if (r != 0) out += ',';
      // Indices are positions in distinct, which follow the order of first appearance.
      append_json_uint(out, c.of_row[r]);
    }
    out += "]]";
    return;
  }
  out += "[2,[";
  if (c.plain) {
    // A plain column's text is already its cells joined by commas.
    out += c.text;
  } else {
    for (std::size_t r = 0; r < rows_; ++r) {
      if (r != 0) out += ',';
      out += c.cell(r);
    }
  }
  out += "]]";
}

void ListColumns::write_table(std::string& out) const {
  // Writes members only, without braces, for placing inside an enclosing object.
  out += "\"rows\":";
  append_json_uint(out, rows_);
  out += ",\"keys\":[";
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    if (k != 0) out += ',';
    out += '"';
    out += keys_[k];
    out += '"';
  }
  out += "],\"cols\":[";
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    if (k != 0) out += ',';
    write_column(out, columns_[k]);
  }
  out += ']';
}

}  // namespace lgv
