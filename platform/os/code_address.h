// Which loaded file of this process (the program itself or a shared library)
// holds a code address, and where inside that file: what a lookup of the
// source line in the file's debug information needs.
#pragma once

#include <cstdint>
#include <string>

namespace velva::os {

struct CodeLocation {
  std::string file;     // path of the shared library; "" for the program itself
  uintptr_t offset = 0; // the address relative to the file's load address
};

// Finds the loaded file whose code or data segment holds `address`. False
// when no loaded file covers it.
bool LocateCodeAddress(uintptr_t address, CodeLocation& location);

}  // namespace velva::os
