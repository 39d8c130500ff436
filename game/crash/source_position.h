// Finds the source line and file of a code address from the program's own
// debug information: on Linux by asking addr2line (binutils), on Windows from
// the line table beside the program ("PROGRAM.lines", tools/line_table). Runs
// as ordinary code, never inside a fault handler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velva::game {

struct SourcePosition {
  int32_t line = 0;
  std::string file;  // relative to the source tree when it lies inside it
};

// Looks up `address` (an address in this process). `programPath` names the
// main executable (its loader entry has no path of its own). `exactAddress`
// false means a return address: the call before it is looked up. Only the
// program's own code counts: an address inside a shared library gives false
// even when that library carries line information, so a fault in a system
// routine is reported at the program's statement that called it. Returns
// false as well when the object, the tool or the debug information is missing.
bool LookUpSourcePosition(uintptr_t address, bool exactAddress, const std::string& programPath,
                          SourcePosition& position);

// Looks up `offset` (relative to the program's load address) in the line
// table file at `tablePath`. The table is read once and kept for the next
// lookups of the same path. False when the file is missing, malformed or has
// no line at `offset`.
bool LookUpInLineTableFile(const std::string& tablePath, uintptr_t offset,
                           SourcePosition& position);

// Reads one addr2line answer ("file:line", maybe followed by
// " (discriminator N)"). Returns false for "??:0", "??:?" and the like.
bool ParseAddr2lineAnswer(std::string_view answer, SourcePosition& position);

// `file` without the source tree's folder when it lies inside it.
std::string RelativeToSourceTree(std::string_view file, std::string_view sourceTree);

}  // namespace velva::game
