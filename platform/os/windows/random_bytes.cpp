/*
 * Fills a buffer with bytes from the system's preferred random generator, whose entry point is
 * looked up once on first use.
 */
#include "platform/os/random_bytes.h"

#include "platform/os/windows/system_library.h"
#include "platform/os/windows/windows_api.h"
#include <bcrypt.h>

#include <algorithm>

namespace velva::os {

namespace {

// bcrypt.dll is no library the system knows by name: taken from its folder.
decltype(&BCryptGenRandom) SystemRandom() {
  static const auto generate =
      SystemProcedure<decltype(&BCryptGenRandom)>(L"bcrypt.dll", "BCryptGenRandom");
  return generate;
}

}  // namespace

bool FillRandomBytes(void* out, size_t size) {
  const auto generate = SystemRandom();
  // Without the generator, only an empty request succeeds.
  if (generate == nullptr) return size == 0;
  auto* bytes = static_cast<unsigned char*>(out);
  while (size > 0) {
    // The call takes a ULONG length, so large buffers go in pieces of at most 1 GiB; a 3 GiB
    // request makes three calls. A failure partway leaves the earlier bytes written and returns
    // false.
    const ULONG chunk = ULONG(std::min<size_t>(size, 1u << 30));
    if (!BCRYPT_SUCCESS(generate(nullptr, bytes, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
      return false;
    bytes += chunk;
    size -= chunk;
  }
  return true;
}

}  // namespace velva::os
