// Internal to platform/gfx on Windows: text is UTF-8 inside and UTF-16 at each
// system call (platform/os/windows/wide_text.h); COM objects held by a smart
// pointer, COM started per use.
// Include it before the other headers: it takes back the names <windows.h>
// defines as macros that the renderer uses itself (RGB, OPAQUE, TRANSPARENT).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <wrl/client.h>
#undef RGB
#undef OPAQUE
#undef TRANSPARENT

#include <string>

#include "platform/os/windows/wide_text.h"

namespace velva::gfx {

using Microsoft::WRL::ComPtr;

// COM for the calling thread while the object lives; a thread that already
// runs COM (in any apartment) keeps it as it is.
class ComScope {
 public:
  ComScope() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~ComScope() {
    if (started_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool started_;
};

}  // namespace velva::gfx
