// The system's libraries that the programs load while they run (the ones not
// known to the system, which a program must not import): always from the
// system's own folder, never from the program's folder or the current one.
#pragma once

#include "platform/os/windows/windows_api.h"

namespace velva::os {

// The library `name` (a file name such as L"dwrite.dll") from the system
// folder, loaded on first use and kept for the life of the process; nullptr
// when the system has none of that name.
HMODULE SystemLibrary(const wchar_t* name);

// The procedure `procedure` (a name, or MAKEINTRESOURCEA(ordinal)) of the
// system library `library`, typed as `Function` (e.g. decltype(&DwmFlush));
// nullptr when the library or the procedure is missing.
template <typename Function>
Function SystemProcedure(const wchar_t* library, const char* procedure) {
  HMODULE module = SystemLibrary(library);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, procedure)));
}

}  // namespace velva::os
