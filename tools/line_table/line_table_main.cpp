// velva_line_table: writes the line table of a linked PE program from the
// listing that "objdump --dwarf=decodedline PROGRAM" printed.
//
//   velva_line_table PROGRAM LISTING OUTPUT [SOURCE_TREE]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/line_table/decoded_lines.h"

namespace {

// False when the file could not be opened; a file that opens but is empty reads as empty bytes.
bool ReadFile(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  bytes = buffer.str();
  return static_cast<bool>(in);
}

int Fail(const char* what, const char* path) {
  std::fprintf(stderr, "velva_line_table: %s: %s\n", what, path);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 6) {
    std::fprintf(stderr, "usage: velva_line_table PROGRAM LISTING OUTPUT [SOURCE_TREE [BUILD_TREE]]\n");
    return 2;
  }
  std::string image, listing;
  velva::tools::DecodedLinesOptions options;
  // The image base comes from the program itself and is read before the listing, since every row
  // address is made relative to it.
  if (!ReadFile(argv[1], image)) return Fail("cannot read", argv[1]);
  if (!velva::tools::ReadImageBase(image, options.imageBase)) return Fail("no PE program", argv[1]);
  if (!ReadFile(argv[2], listing)) return Fail("cannot read", argv[2]);
  // SOURCE_TREE and BUILD_TREE are optional and in that order; without them no folder is applied
  // to or stripped from the file names.
  if (argc >= 5) options.sourceTree = argv[4];
  if (argc == 6) options.buildTree = argv[5];
  velva::game::LineTableData table;
  if (!velva::tools::ParseDecodedLines(listing, options, table))
    return Fail("no line rows in", argv[2]);
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << velva::game::EncodeLineTable(std::move(table));
  out.close();
  // Checked after close, so a failure while flushing the encoded table is reported too.
  if (!out) return Fail("cannot write", argv[3]);
  return 0;
}
