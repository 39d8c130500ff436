/*
 * Finds which loaded object holds a code address, and the address's offset from that object's load
 * base. It walks the process's loaded objects with dl_iterate_phdr and checks the address against
 * the range of each loadable segment.
 */
#include "platform/os/code_address.h"

#include <link.h>

namespace velva::os {

namespace {

struct Search {
  uintptr_t address = 0;
  CodeLocation* location = nullptr;
};

int FindObject(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<Search*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (search->address >= start && search->address < start + segment.p_memsz) {
      // The offset is measured from the object's load base, not from the segment's start.
      search->location->offset = search->address - info->dlpi_addr;
      search->location->file = info->dlpi_name != nullptr ? info->dlpi_name : "";
      // Returning 1 stops the walk and becomes dl_iterate_phdr's result, which LocateCodeAddress
      // turns into true.
      return 1;
    }
  }
  return 0;
}

}  // namespace

bool LocateCodeAddress(uintptr_t address, CodeLocation& location) {
  Search search{address, &location};
  // Reset first, so when no object holds the address, location is left empty and the call returns
  // false.
  location = CodeLocation{};
  return dl_iterate_phdr(FindObject, &search) != 0;
}

}  // namespace velva::os
