#include "game/crash/line_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/crash/source_position.h"

using namespace velva::game;

namespace {

// Two functions: a.cpp from 0x1000 to 0x1040, b.h inside it at 0x1010, a gap,
// then c.cpp from 0x2000 to 0x2008. Rows are given out of order.
LineTableData Sample() {
  LineTableData data;
  data.files = {"game/a.cpp", "/usr/include/b.h", "c.cpp"};
  data.rows = {{0x2000, 7, 2}, {0x1000, 10, 0}, {0x1010, 3, 1}, {0x1020, 12, 0},
               {0x1040, 0, 0}, {0x2008, 0, 0}};
  return data;
}

TEST(LineTable, FindsTheRowThatCoversAnOffset) {
  LineTable table;
  ASSERT_TRUE(table.Load(EncodeLineTable(Sample())));
  EXPECT_EQ(table.RowCount(), 6u);
  EXPECT_EQ(table.FileCount(), 3u);
  struct Case {
    uint32_t offset;
    bool found;
    uint32_t line;
    const char* file;
  };
  // 0x100F still belongs to the 0x1000 row because the next row starts at 0x1010. 0x103F falls
  // under the 0x1020 row, which runs up to the closing row at 0x1040.
  const Case cases[] = {
      {0x0, false, 0, ""},           {0xFFF, false, 0, ""},
      {0x1000, true, 10, "game/a.cpp"}, {0x100F, true, 10, "game/a.cpp"},
      {0x1010, true, 3, "/usr/include/b.h"}, {0x103F, true, 12, "game/a.cpp"},
      {0x1040, false, 0, ""},        {0x1FFF, false, 0, ""},
      {0x2004, true, 7, "c.cpp"},    {0x2008, false, 0, ""},
      {0xFFFFFFFF, false, 0, ""},
  };
  for (const Case& c : cases) {
    LineMatch match;
    EXPECT_EQ(table.Find(c.offset, match), c.found) << std::hex << c.offset;
    EXPECT_EQ(match.line, c.line) << std::hex << c.offset;
    EXPECT_EQ(match.file, c.file) << std::hex << c.offset;
  }
}

TEST(LineTable, RejectsMalformedFiles) {
  const std::string good = EncodeLineTable(Sample());
  auto with = [&](size_t at, char value) {
    std::string bytes = good;
    bytes[at] = value;
    return bytes;
  };
  std::string unsorted = good;  // rows 0 and 1 swapped
  std::swap_ranges(unsorted.begin() + 20, unsorted.begin() + 32, unsorted.begin() + 32);
  LineTableData badFile = Sample();
  // File index 3 is one past the last of the three names.
  badFile.rows.push_back({0x3000, 1, 3});
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only, cut", good.substr(0, 19)},
      {"wrong magic", with(0, 'X')},
      {"wrong version", with(4, 2)},
      {"more files than names", with(8, 4)},
      {"fewer files than names", with(8, 2)},
      {"row count beyond the end", with(12, 7)},
      {"row count wraps", with(15, static_cast<char>(0x80))},
      {"name bytes too many", with(16, 60)},
      {"cut inside the names", good.substr(0, good.size() - 1)},
      {"trailing bytes", good + "x"},
      {"unsorted rows", unsorted},
      {"file index out of range", EncodeLineTable(badFile)},
  };
  for (const auto& c : cases) {
    LineTable table;
    EXPECT_FALSE(table.Load(c.bytes)) << c.name;
    LineMatch match;
    // A failed Load leaves nothing to find, not a partly read table.
    EXPECT_FALSE(table.Find(0x1000, match)) << c.name;
    EXPECT_EQ(table.RowCount(), 0u) << c.name;
  }
}

TEST(LineTable, ReloadingABadFileForgetsTheGoodOne) {
  LineTable table;
  ASSERT_TRUE(table.Load(EncodeLineTable(Sample())));
  // A byte string shorter than a header fails, and the failure also drops the rows from the
  // earlier good load.
  EXPECT_FALSE(table.Load("VLNT"));
  LineMatch match;
  EXPECT_FALSE(table.Find(0x1000, match));
}

TEST(LineTable, LooksUpATableFile) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "velva_line_table_test.lines").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << EncodeLineTable(Sample());
  }
  SourcePosition position;
  ASSERT_TRUE(LookUpInLineTableFile(path, 0x1024, position));
  EXPECT_EQ(position.line, 12);
  EXPECT_EQ(position.file, "game/a.cpp");
  EXPECT_FALSE(LookUpInLineTableFile(path, 0x1800, position));
  // An address beyond the 32-bit offsets the table holds finds nothing.
  EXPECT_FALSE(LookUpInLineTableFile(path, uintptr_t{1} << 40, position));
  EXPECT_FALSE(LookUpInLineTableFile(path + ".missing", 0x1024, position));
  std::remove(path.c_str());
}

}  // namespace
