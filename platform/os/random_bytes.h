// Random bytes from the system's cryptographic source, for identifiers and
// names that must not be guessed or collide.
#pragma once

#include <cstddef>

namespace velva::os {

// Fills `size` bytes at `out`. False when the source failed; `out` is then
// only partly filled and the caller must not rely on it.
bool FillRandomBytes(void* out, size_t size);

}  // namespace velva::os
