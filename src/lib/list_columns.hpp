// A list of like records, gathered column by column as its rows are stepped, for the page bridge.
//
// A large list crosses the web view far faster as columns than as rows: the list of a ten-year
// plan's sessions is a fifth of the bytes once each key is written once and each repeated value
// once. The injected invoke turns the columns back into the very rows JSON.parse would have made.
//
// The table form is
//   "rows":N,"keys":[KEY,…],"cols":[COLUMN,…]
// where a COLUMN is [0,V] (every row holds V), [1,[V,…],[INDEX,…]] (row r holds the INDEX[r]-th V)
// or [2,[V,…]] (row r holds the r-th V). Each V is a cell's own JSON text, unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lgv {

class ListColumns {
 public:
  // `keys` are the records' plain field names, in order; they must outlive the table.
  explicit ListColumns(std::vector<std::string_view> keys);

  // The next row's cell of column `key`, as its JSON text; a row's cells come in key order.
  void add(std::size_t key, std::string_view json);
  void end_row() { ++rows_; }

  std::size_t rows() const { return rows_; }
  // The size of the same rows written as a JSON array of objects.
  std::size_t rows_json_size() const;

  // The JSON array of the rows, exactly as a row-by-row writer gives it.
  void write_rows(std::string& out) const;
  // The table form above.
  void write_table(std::string& out) const;

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  // Repeated values are kept once each for as long as repeats pay (half the rows or fewer, and at
  // most a quarter in the end); after that every row's text is kept in turn.
  struct Column {
    bool plain = false;
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> index;
    std::vector<const std::string*> distinct;
    std::vector<std::uint32_t> of_row;
    std::string text;                 // plain: the rows' texts joined by commas
    std::vector<std::uint32_t> ends;  // plain: where each row's text ends in `text`
    std::size_t bytes = 0;            // every row's text, counted whatever the form

    void append_plain(std::string_view json);
    void go_plain();
    std::string_view cell(std::size_t row) const;
  };

  void write_column(std::string& out, const Column& c) const;

  std::vector<std::string_view> keys_;
  std::vector<Column> columns_;
  std::size_t rows_ = 0;
};

}  // namespace lgv
