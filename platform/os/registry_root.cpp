/*
 * Converts registry roots to and from their numeric identifiers and decides which roots this
 * process may change. The current user's root is always writable; the other roots are writable
 * only when the effective user is root.
 */
#include "platform/os/registry_store.h"

#include "platform/os/user_rights.h"

namespace velva::os {

std::optional<RegistryRoot> RegistryRootFromNumber(int64_t number) {
  // Only the low 32 bits are compared, so a sign-extended 64-bit form of a number still matches.
  switch (static_cast<uint32_t>(number)) {
    case 0x80000000u: return RegistryRoot::ClassesRoot;
    case 0x80000001u: return RegistryRoot::CurrentUser;
    case 0x80000002u: return RegistryRoot::LocalMachine;
    default: return std::nullopt;
  }
}

uint32_t RegistryRootNumber(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return 0x80000000u;
    case RegistryRoot::CurrentUser: return 0x80000001u;
    case RegistryRoot::LocalMachine: return 0x80000002u;
  }
  return 0;
}

bool RegistryRootWritable(RegistryRoot root) {
  return root == RegistryRoot::CurrentUser || EffectiveUserIsRoot();
}

}  // namespace velva::os
