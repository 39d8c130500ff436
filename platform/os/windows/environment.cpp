/*
 * Reads, sets and removes variables of this process's environment through the wide Windows calls,
 * turning down any name IsEnvironmentName rejects.
 */
#include "platform/os/environment.h"

#include "platform/os/windows/windows_api.h"

#include "platform/os/windows/wide_text.h"

namespace velva::os {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  if (!IsEnvironmentName(name)) return std::nullopt;
  const std::wstring wideName = Wide(name);
  // The value may change between the two calls: ask until it fits.
  std::wstring value(64, L'\0');
  for (;;) {
    // A result of 0 means an empty value or an absent variable; only the last error tells them
    // apart, so an existing empty variable yields "".
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), DWORD(value.size()));
    if (length == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    // Below the buffer size the result counts the characters copied; otherwise it is the size
    // needed including the NUL. A 100-character value gives 101, then 100.
    if (length < value.size()) {
      value.resize(length);
      return Utf8(value);
    }
    value.resize(length);
  }
}

bool SetEnvironmentVariable(const std::string& name, const std::string& value) {
  if (!IsEnvironmentName(name) || value.find('\0') != std::string::npos) return false;
  return SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str()) != 0;
}

bool UnsetEnvironmentVariable(const std::string& name) {
  if (!IsEnvironmentName(name)) return false;
  // Removing a variable that does not exist counts as success.
  return SetEnvironmentVariableW(Wide(name).c_str(), nullptr) != 0 ||
         GetLastError() == ERROR_ENVVAR_NOT_FOUND;
}

}  // namespace velva::os
