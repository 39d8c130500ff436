/*
 * Maps a code address to the module holding it: its offset from that module's base and, for any
 * module but the main program, the module's file path as UTF-8.
 */
#include "platform/os/code_address.h"

#include "platform/os/windows/windows_api.h"

#include "platform/os/windows/wide_text.h"

namespace velva::os {

bool LocateCodeAddress(uintptr_t address, CodeLocation& location) {
  location = CodeLocation{};
  HMODULE module = nullptr;
  // UNCHANGED_REFCOUNT takes no reference on the module, so the handle needs no freeing.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(address), &module))
    return false;
  location.offset = address - reinterpret_cast<uintptr_t>(module);
  if (module != GetModuleHandleW(nullptr)) {
    wchar_t name[32768];
    const DWORD length = GetModuleFileNameW(module, name, DWORD(std::size(name)));
    location.file = Utf8(std::wstring(name, length));
  }
  return true;
}

}  // namespace velva::os
