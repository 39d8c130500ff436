// The installer's two registry helpers over the registry store: write one
// string value reporting how far it got, read one with the installer's
// 254-byte limit.
#pragma once

#include <string>

#include "platform/os/registry_store.h"

namespace velva::setup {

// Creates the key and its missing parents and sets the value ("" is the
// unnamed value). 0 = the key could not be created or opened (for example a
// machine-wide root without administrator rights), 1 = the value could not be
// written, 2 = written.
int WriteRegistryString(os::RegistryRoot root, const std::string& key, const std::string& name,
                        const std::string& text);

// The stored text, cut to at most 254 bytes (never inside a UTF-8 character);
// "" when the key or the value is missing.
std::string ReadRegistryString(os::RegistryRoot root, const std::string& key,
                               const std::string& name);

}  // namespace velva::setup
