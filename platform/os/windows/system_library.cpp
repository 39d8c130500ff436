#include "platform/os/windows/system_library.h"

namespace velva::os {

// Every call counts one more load of the library; none is given back, as the
// library stays for the life of the process.
HMODULE SystemLibrary(const wchar_t* name) {
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace velva::os
