#include "platform/os/secure_memory.h"

#include "platform/os/windows/windows_api.h"

namespace velva::os {

void SecureClear(void* data, size_t size) {
  if (data != nullptr && size > 0) SecureZeroMemory(data, size);
}

void SecureClear(std::string& text) {
  // The bytes past size() may hold an earlier, longer secret.
  text.resize(text.capacity());
  SecureClear(text.data(), text.size());
  text.clear();
}

}  // namespace velva::os
