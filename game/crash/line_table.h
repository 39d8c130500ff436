// A compact table from code offsets (relative to the program's load address)
// to source lines, written beside a program whose debug information the
// system cannot read at run time. The file is untrusted input: reading checks
// every bound and rejects what does not fit.
//
// Layout, all numbers little-endian 32-bit:
//   "VLNT", version (1), file count, row count, name bytes
//   rows:  offset, line, file index   (sorted by offset; line 0 ends a range)
//   names: the file names, each ended by a NUL byte, `name bytes` in all
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velva::game {

struct LineRow {
  uint32_t offset = 0;
  uint32_t line = 0;  // 0: no line from here on (the end of a code range)
  uint32_t file = 0;  // index into the file names
};

struct LineTableData {
  std::vector<std::string> files;
  std::vector<LineRow> rows;  // sorted by offset
};

struct LineMatch {
  uint32_t line = 0;
  std::string file;
};

// The file image of `data`; rows are sorted (stably) on the way.
std::string EncodeLineTable(LineTableData data);

class LineTable {
 public:
  // Takes a table file's bytes; false (and an empty table) when they are not
  // a well-formed table.
  bool Load(std::string bytes);

  // The line that covers `offset`: the last row at or before it, unless that
  // row ends a range. False when no line covers it.
  bool Find(uint32_t offset, LineMatch& match) const;

  size_t RowCount() const { return rowCount_; }
  size_t FileCount() const { return names_.size(); }

 private:
  LineRow RowAt(size_t index) const;

  std::string bytes_;
  size_t rowCount_ = 0;
  std::vector<std::string_view> names_;  // into bytes_
};

}  // namespace velva::game
