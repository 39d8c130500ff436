/*
 * Checks the tool that turns objdump's decoded .debug_line listing into line-table data. Rows are
 * parsed against an image base and a source root, encoded, loaded into LineTable and looked up by
 * offset from the image base. Other tests cover relative unit names resolved from a build folder,
 * listings that must yield nothing, and reading the image base from PE headers. When the build
 * defines KNOWN_LINES_PROGRAM, a lookup in the line-table file made for a real MinGW program is
 * checked against marked source lines.
 */
#include "tools/line_table/decoded_lines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/crash/source_position.h"

using namespace velva::tools;
using velva::game::LineMatch;
using velva::game::LineTable;
using velva::game::LineTableData;

namespace {

// The shape objdump 2.40 prints: a CU heading, rows from a header with only
// its base name known, a full-path heading for the unit's own rows, several
// rows at one address (views), end-of-sequence rows ("-"), and a CRT row
// below the image base.
constexpr const char* kListing = R"(
prog.exe:     file format pei-x86-64

Contents of the .debug_line section:

CU: /src/tree/game/a b.cpp:
File name                            Line number    Starting address    View    Stmt
stdio.h                                      369         0x140007c60               x
stdio.h                                        -         0x140007c64

/src/tree/game/a b.cpp:
a b.cpp                                        2         0x140001530               x
a b.cpp                                        3         0x140001537               x
a b.cpp                                        3         0x14000153a
a b.cpp                                        4         0x140001540               x
a b.cpp                                        5         0x140001540       1       x
a b.cpp                                        -         0x140001575

crtexe.c:
File name                            Line number    Starting address    View    Stmt
crtexe.c                                     118         0x13ffff000               x
crtexe.c                                     118         0x140001575               x
crtexe.c                                       -         0x140001580
)";

TEST(DecodedLines, ParsesObjdumpRows) {
  LineTableData data;
  // Addresses become offsets from 0x140000000 and unit paths lose the /src/tree prefix, so the
  // heading /src/tree/game/a b.cpp gives the name game/a b.cpp.
  ASSERT_TRUE(ParseDecodedLines(kListing, {0x140000000, "/src/tree"}, data));
  LineTable table;
  ASSERT_TRUE(table.Load(velva::game::EncodeLineTable(data)));
  EXPECT_EQ(table.RowCount(), 7u) << "repeated line 3 merged, one row per address";
  struct Case {
    uint32_t offset;
    uint32_t line;  // 0: no line
    const char* file;
  };
  const Case cases[] = {
      {0x1530, 2, "game/a b.cpp"},
      {0x153C, 3, "game/a b.cpp"},
      {0x1540, 5, "game/a b.cpp"},  // the last view at the address
      {0x1574, 5, "game/a b.cpp"},
      {0x1575, 118, "crtexe.c"},     // a sequence that starts where one ends
      {0x1580, 0, ""},
      {0x7c60, 369, "stdio.h"},      // no heading with that base name
      {0x7c64, 0, ""},
      {0x152F, 0, ""},
  };
  for (const Case& c : cases) {
    LineMatch match;
    EXPECT_EQ(table.Find(c.offset, match), c.line != 0) << std::hex << c.offset;
    EXPECT_EQ(match.line, c.line) << std::hex << c.offset;
    EXPECT_EQ(match.file, c.file) << std::hex << c.offset;
  }
}

// A compiler launcher with a base folder names sources relative to the build
// folder; they come out relative to the source tree all the same.
TEST(DecodedLines, RelativeNamesAreTakenFromTheBuildFolder) {
  // The unit heading is relative and has a ./ segment; from the build folder /src/tree/build it
  // resolves to /src/tree/game/crash/b.cpp.
  constexpr const char* listing = R"(
CU: ../game/./crash/b.cpp:
File name                            Line number    Starting address    View    Stmt
b.cpp                                          7         0x140001000               x
stdio.h                                        9         0x140001010               x
b.cpp                                          -         0x140001020
)";
  LineTableData data;
  // The third field names the build folder that relative unit names start from.
  ASSERT_TRUE(ParseDecodedLines(listing, {0x140000000, "/src/tree", "/src/tree/build"}, data));
  // Each name appears once, in first-seen order; the end row's b.cpp adds no second entry.
  EXPECT_EQ(data.files, (std::vector<std::string>{"game/crash/b.cpp", "stdio.h"}));
}

TEST(DecodedLines, ListingsWithoutRowsOrWithBrokenRowsGiveNothing) {
  // In order: empty text, a header with no rows, a non-hex address, a non-numeric line, a line
  // number beyond 32 bits, an address of 17 hex digits, and a row with no file name.
  for (const char* listing : {"", "prog.exe:     file format pei-x86-64\n",
                              "a.cpp   12   0xZZ\n", "a.cpp   x   0x140001000\n",
                              "a.cpp   99999999999   0x140001000\n",
                              "a.cpp   12   0x11111111111111111\n", "12 0x140001000\n"}) {
    LineTableData data;
    // A failed parse must also leave no rows behind.
    EXPECT_FALSE(ParseDecodedLines(listing, {0x140000000, ""}, data)) << listing;
    EXPECT_TRUE(data.rows.empty()) << listing;
  }
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes unchanged, line ends included.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(DecodedLines, ReadsTheImageBaseOfPePrograms) {
  // A zero-filled 0x200-byte PE32+ image: MZ at the start, the PE header offset 0x80 at 0x3C, the
  // PE signature there, and the optional header at 0x98 (4 signature bytes plus the 20-byte file
  // header) with magic 0x20B.
  std::string pe64(0x200, '\0');
  pe64.replace(0, 2, "MZ");
  pe64[0x3C] = static_cast<char>(0x80);
  pe64.replace(0x80, 4, std::string("PE\0\0", 4));
  pe64[0x98] = 0x0B;
  pe64[0x99] = 0x02;
  // The image base field sits 24 bytes into a PE32+ optional header and is 8 bytes wide; these
  // bytes hold the base the PE32+ case expects.
  pe64.replace(0x98 + 24, 8, std::string("\x00\x00\x00\x40\x01\x00\x00\x00", 8));
  std::string pe32 = pe64;
  // Magic 0x10B makes a PE32 header, whose 4-byte image base sits at offset 28 instead.
  pe32[0x99] = 0x01;
  pe32.replace(0x98 + 28, 4, std::string("\x00\x00\x40\x00", 4));
  std::string farHeader = pe64;
  // Raises the top byte of the header offset, so it points far past the end of the 0x200-byte
  // file.
  farHeader[0x3F] = 0x7F;
  // The ELF literal is split after \x7f because E and F are hex digits the escape would otherwise
  // take in.
  const struct {
    const char* name;
    std::string image;
    bool valid;
    uint64_t base;
  } cases[] = {
      {"PE32+", pe64, true, 0x140000000},
      {"PE32", pe32, true, 0x400000},
      {"no MZ", "ZM" + pe64.substr(2), false, 0},
      {"cut in the optional header", pe64.substr(0, 0x98 + 20), false, 0},
      {"header offset beyond the file", farHeader, false, 0},
      {"ELF", "\x7f" "ELF", false, 0},
      {"unknown optional magic", pe64.substr(0, 0x99) + '\x07' + pe64.substr(0x9A), false, 0},
  };
  for (const auto& c : cases) {
    uint64_t base = 0;
    // The base is compared only for valid images; after a failure its value is not checked.
    EXPECT_EQ(ReadImageBase(c.image, base), c.valid) << c.name;
    if (c.valid) {
      EXPECT_EQ(base, c.base) << c.name;
    }
  }
}

#ifdef KNOWN_LINES_PROGRAM
// The line in the fixture source that carries "known line: NAME".
int32_t MarkedLine(const std::string& name) {
  // Lines are counted from 1, so 0 means no line carries the marker.
  std::istringstream source(ReadFile(KNOWN_LINES_SOURCE));
  std::string text;
  for (int32_t line = 1; std::getline(source, text); ++line)
    if (text.find("known line: " + name) != std::string::npos) return line;
  return 0;
}

// The address nm lists for a C symbol.
uint64_t SymbolAddress(const std::string& name) {
  // Reads address, kind and name triples from the program's .nm listing; the address is hex, and 0
  // means the symbol was not found.
  std::istringstream symbols(ReadFile(KNOWN_LINES_PROGRAM ".nm"));
  std::string address, kind, symbol;
  while (symbols >> address >> kind >> symbol)
    if (symbol == name) return std::stoull(address, nullptr, 16);
  return 0;
}

TEST(DecodedLines, TheToolsTableNamesTheLinesOfARealMingwProgram) {
  uint64_t imageBase = 0;
  // Table offsets are relative to the image base, so each nm address is reduced by the base read
  // from the program's own header.
  ASSERT_TRUE(ReadImageBase(ReadFile(KNOWN_LINES_PROGRAM), imageBase));
  for (const char* function : {"Tripled", "Halved"}) {
    uint64_t address = SymbolAddress(function);
    ASSERT_GT(address, imageBase) << function;
    velva::game::SourcePosition position;
    // Looks up the offset in the .lines file beside the program.
    ASSERT_TRUE(velva::game::LookUpInLineTableFile(KNOWN_LINES_PROGRAM ".lines",
                                                   address - imageBase, position))
        << function;
    // Each function's address must map to the line marked with its name in the fixture source.
    EXPECT_EQ(position.line, MarkedLine(function)) << function;
    EXPECT_EQ(position.file, "tests/data/line_table/known_lines.cpp") << function;
  }
}
#endif

}  // namespace
