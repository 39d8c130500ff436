// The registry: keys with string values under three roots. The system's own
// registry where there is one; elsewhere a store in readable text files
// (posix/registry_file.h). Key paths use "\" between components; keys and
// value names compare without regard to ASCII case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velva::os {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

// The handle numbers that configuration files use for the roots:
// 2147483648 classes root, 2147483649 current user, 2147483650 local machine.
// Takes the low 32 bits, so the negative numbers of the same bit pattern work too.
std::optional<RegistryRoot> RegistryRootFromNumber(int64_t number);
uint32_t RegistryRootNumber(RegistryRoot root);

// Machine-wide roots change only with administrator rights.
bool RegistryRootWritable(RegistryRoot root);

// Creates the key and its missing parents. False without the rights, for an
// empty path, or when the store cannot be read or written.
bool RegistryCreateKey(RegistryRoot root, const std::string& key);

// How a value write ended; the numbers are those the installer reports.
enum class RegistryWriteResult { KeyFailed = 0, ValueFailed = 1, Written = 2 };

// Creates the key (with parents) if needed and sets the string value; the
// empty value name is the key's unnamed value.
RegistryWriteResult RegistrySetString(RegistryRoot root, const std::string& key,
                                      const std::string& name, const std::string& value);

// The value; nullopt when the key or the value is missing.
std::optional<std::string> RegistryGetString(RegistryRoot root, const std::string& key,
                                             const std::string& name);

bool RegistryKeyExists(RegistryRoot root, const std::string& key);

// True when the value existed and is gone.
bool RegistryDeleteValue(RegistryRoot root, const std::string& key, const std::string& name);

// Deletes the key with its values; false when it is missing or has sub-keys.
bool RegistryDeleteKey(RegistryRoot root, const std::string& key);

// Names of the direct sub-keys / of the values (in stored spelling, sorted
// without regard to case / in creation order). Empty when the key is missing.
std::vector<std::string> RegistrySubKeys(RegistryRoot root, const std::string& key);
std::vector<std::string> RegistryValueNames(RegistryRoot root, const std::string& key);

}  // namespace velva::os
