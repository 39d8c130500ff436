#include "platform/os/random_bytes.h"

#include "platform/os/windows/windows_api.h"
#include <bcrypt.h>

#include <algorithm>

namespace velva::os {

bool FillRandomBytes(void* out, size_t size) {
  auto* bytes = static_cast<unsigned char*>(out);
  while (size > 0) {
    const ULONG chunk = ULONG(std::min<size_t>(size, 1u << 30));
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
      return false;
    bytes += chunk;
    size -= chunk;
  }
  return true;
}

}  // namespace velva::os
