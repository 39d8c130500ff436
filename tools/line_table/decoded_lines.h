// Reads the line rows that "objdump --dwarf=decodedline" prints for a PE
// program and turns them into the rows of a line table (game/crash/line_table.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/crash/line_table.h"

namespace velva::tools {

struct DecodedLinesOptions {
  uint64_t imageBase = 0;  // subtracted from every address
  std::string sourceTree;  // stripped from the front of file names inside it
  // The folder the compiler ran in: relative file names ("../game/a.cpp", as
  // a compiler launcher with a base folder writes them) are taken from there.
  std::string buildTree;
};

// Parses the listing. Rows print only a file's base name; the full name comes
// from the latest "PATH:" heading with that base name. Rows outside the image
// (below the base, or 4 GiB and more above it) are left out. Rows at one
// offset collapse to the last one that names a line, and a row that repeats
// the line before it is dropped. False when the listing holds no row at all.
bool ParseDecodedLines(std::string_view listing, const DecodedLinesOptions& options,
                       game::LineTableData& table);

// The preferred load address from a PE image's optional header; false when
// `image` is no PE32 or PE32+ file.
bool ReadImageBase(std::string_view image, uint64_t& imageBase);

}  // namespace velva::tools
