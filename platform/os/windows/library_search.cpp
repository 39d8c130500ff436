#include "platform/os/library_search.h"

#include "platform/os/windows/windows_api.h"

namespace velva::os {

// The libraries the program imports are all known to the system (taken from
// its folder before any search); this covers what is loaded afterwards.
void RestrictLibrarySearchToSystem() {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryW(L"");  // the current folder leaves the search as well
}

}  // namespace velva::os
