// Source positions on Windows: the program's line table ("PROGRAM.lines").
#include "game/crash/source_position.h"

#include "platform/os/code_address.h"

namespace velva::game {

bool LookUpSourcePosition(uintptr_t address, bool exactAddress, const std::string& programPath,
                          SourcePosition& position) {
  os::CodeLocation location;
  if (address == 0 || !os::LocateCodeAddress(exactAddress ? address : address - 1, location))
    return false;
  if (!location.file.empty() || programPath.empty()) return false;  // a system library
  return LookUpInLineTableFile(programPath + ".lines", location.offset, position);
}

}  // namespace velva::game
