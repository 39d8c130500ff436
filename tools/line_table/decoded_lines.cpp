/*
 * Turns an objdump decoded-line listing into line-table rows. ReadRows pairs each parsed row with
 * the latest "PATH:" heading of the same base name. ParseDecodedLines then sorts the rows by
 * address, keeps one per address, resolves names against the build and source trees, and appends
 * offsets and deduplicated file names. ReadImageBase supplies that base from the PE headers.
 */
#include "tools/line_table/decoded_lines.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace velva::tools {
namespace {

struct Row {
  uint64_t address = 0;
  uint32_t line = 0;  // 0 for "-", the end of a sequence
  std::string file;
};

// Splits on spaces, tabs and carriage returns; the views point into line, so they live only as
// long as its text.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    size_t start = line.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) break;
    size_t end = line.find_first_of(" \t\r", start);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

// Allowing at most 16 digits keeps base-10 and base-16 values inside 64 bits; a non-hex character
// maps to 99, above any base, so "1a" fails in base 10.
std::optional<uint64_t> Number(std::string_view text, int base) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
    if (digit >= base) return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

std::string_view BaseName(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "file line 0xaddress [view] [x]"; the file name may hold spaces, so the
// line number is the word before the first "0x" word.
std::optional<Row> ParseRow(std::string_view text) {
  std::vector<std::string_view> words = Words(text);
  for (size_t i = 2; i < words.size(); ++i) {
    if (words[i].substr(0, 2) != "0x") continue;
    std::optional<uint64_t> address = Number(words[i].substr(2), 16);
    std::optional<uint64_t> line = words[i - 1] == "-" ? 0 : Number(words[i - 1], 10);
    if (!address || !line || *line > UINT32_MAX) return std::nullopt;
    size_t from = words[0].data() - text.data();
    size_t to = words[i - 2].data() + words[i - 2].size() - text.data();
    return Row{*address, static_cast<uint32_t>(*line), std::string(text.substr(from, to - from))};
  }
  return std::nullopt;
}

// A "PATH:" heading names the file of the rows after it ("CU: PATH:" too).
std::optional<std::string_view> Heading(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  // Text with two spaces in a row is no heading, and a lone ":" is too short; "CU: ../a.cpp:"
  // gives "../a.cpp".
  if (text.size() < 2 || text.back() != ':' || text.find("  ") != std::string_view::npos)
    return std::nullopt;
  text.remove_suffix(1);
  if (text.substr(0, 4) == "CU: ") text.remove_prefix(4);
  return text;
}

std::string WithoutTree(const std::string& file, const std::string& tree) {
  // Strips tree only when a slash and more follow it: with tree "/src", "/src/game/a.cpp" gives
  // "game/a.cpp", but "/srcx/a.cpp" stays whole.
  if (!tree.empty() && file.size() > tree.size() + 1 && file.compare(0, tree.size(), tree) == 0 &&
      file[tree.size()] == '/')
    return file.substr(tree.size() + 1);
  return file;
}

bool IsAbsolute(const std::string& file) {
  return (!file.empty() && (file[0] == '/' || file[0] == '\\')) ||
         (file.size() > 1 && file[1] == ':');
}

// `file` taken from `folder` when it is a relative path, with "." and ".."
// resolved. A bare base name stays: its folder is not known.
std::string FromFolder(const std::string& file, const std::string& folder) {
  if (folder.empty() || IsAbsolute(file) || file.find_first_of("/\\") == std::string::npos) return file;
  std::vector<std::string> parts;
  std::string whole = folder + "/" + file, part;
  // Runs one step past the end to flush the last part; "." and empty parts drop, and ".." removes
  // the part before it. Folder "/b/build" with file "../game/a.cpp" gives "/b/game/a.cpp", with
  // every separator written as "/".
  for (size_t at = 0; at <= whole.size(); ++at) {
    if (at < whole.size() && whole[at] != '/' && whole[at] != '\\') {
      part += whole[at];
      continue;
    }
    if (part == ".." && !parts.empty()) parts.pop_back();
    else if (!part.empty() && part != "." && part != "..") parts.push_back(part);
    part.clear();
  }
  std::string resolved = whole[0] == '/' ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) resolved += (i == 0 ? "" : "/") + parts[i];
  return resolved;
}

std::vector<Row> ReadRows(std::string_view listing) {
  std::vector<Row> rows;
  std::string_view heading;
  while (!listing.empty()) {
    size_t end = listing.find('\n');
    std::string_view text = listing.substr(0, end);
    listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
    // Rows are tried before headings, other lines are skipped, and a row whose base name differs
    // from the heading keeps its short name.
    if (std::optional<Row> row = ParseRow(text)) {
      if (BaseName(heading) == row->file) row->file = std::string(heading);
      rows.push_back(std::move(*row));
    } else if (std::optional<std::string_view> name = Heading(text)) {
      heading = *name;
    }
  }
  return rows;
}

}  // namespace

bool ParseDecodedLines(std::string_view listing, const DecodedLinesOptions& options,
                       game::LineTableData& table) {
  std::vector<Row> rows = ReadRows(listing);
  // Stable, so "last" at one address below means last in the listing.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.address < b.address; });
  std::map<std::string, uint32_t> fileIndex;
  for (size_t i = 0; i < rows.size();) {
    // One row per address: the last that names a line, else the end mark.
    size_t next = i, chosen = i;
    for (; next < rows.size() && rows[next].address == rows[i].address; ++next)
      if (rows[next].line != 0 || rows[chosen].line == 0) chosen = next;
    const Row& row = rows[chosen];
    i = next;
    // Keeps only offsets from the base that fit in 32 bits.
    if (row.address < options.imageBase || row.address - options.imageBase > UINT32_MAX) continue;
    uint32_t file = 0;
    // End marks get file 0 and add no name.
    if (row.line != 0) {
      std::string name = WithoutTree(FromFolder(row.file, options.buildTree), options.sourceTree);
      // A newly added name gets index files.size(), which the next line detects before appending
      // it.
      auto entry = fileIndex.emplace(name, static_cast<uint32_t>(table.files.size())).first;
      if (entry->second == table.files.size()) table.files.push_back(name);
      file = entry->second;
    }
    game::LineRow out{static_cast<uint32_t>(row.address - options.imageBase), row.line, file};
    // Drops a row that repeats the last kept row's line and file, back-to-back end marks included.
    if (!table.rows.empty() && table.rows.back().line == out.line && table.rows.back().file == file)
      continue;
    table.rows.push_back(out);
  }
  // True when any row was read, even if none passed the range check.
  return !rows.empty();
}

bool ReadImageBase(std::string_view image, uint64_t& imageBase) {
  auto u16 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(image[at]) |
                                 static_cast<unsigned char>(image[at + 1]) << 8);
  };
  auto u64 = [&](size_t at, int bytes) {
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(image[at + i]);
    return value;
  };
  if (image.size() < 0x40 || image.substr(0, 2) != "MZ") return false;
  // 0x3C holds the file offset of the PE signature.
  const uint64_t pe = u64(0x3C, 4);
  // The signature, the file header (20 bytes) and the optional header up to
  // the end of its image base field.
  if (pe > image.size() || image.size() - pe < 24 + 32 ||
      image.substr(pe, 4) != std::string_view("PE\0\0", 4))
    return false;
  const size_t optional = pe + 24;
  const uint32_t magic = u16(optional);
  // 0x20B marks PE32+, with an 8-byte image base 24 bytes in; 0x10B marks PE32, with a 4-byte base
  // at 28. Both end at pe + 56, the size checked above.
  if (magic == 0x20B) imageBase = u64(optional + 24, 8);
  else if (magic == 0x10B) imageBase = u64(optional + 28, 4);
  else return false;
  return true;
}

}  // namespace velva::tools
