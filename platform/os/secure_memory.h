// Clearing secrets (passwords) from memory so that a later dump of the
// process does not hold them.
#pragma once

#include <cstddef>
#include <string>

namespace velva::os {

// Overwrites `size` bytes at `data` with zeros in a way the compiler keeps.
void SecureClear(void* data, size_t size);

// Clears the whole capacity of `text`, then empties it.
void SecureClear(std::string& text);

}  // namespace velva::os
