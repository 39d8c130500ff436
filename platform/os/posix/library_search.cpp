#include "platform/os/library_search.h"

namespace velva::os {

// The dynamic linker here takes only the paths the program was linked with and
// the system's own: no folder is searched because the program sits in it.
void RestrictLibrarySearchToSystem() {}

}  // namespace velva::os
