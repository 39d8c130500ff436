/*
 * Reads, sets and removes this process's environment variables through getenv, setenv and
 * unsetenv, refusing any name IsEnvironmentName rejects.
 */
#include "platform/os/environment.h"

#include <stdlib.h>

namespace velva::os {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  if (!IsEnvironmentName(name)) return std::nullopt;
  const char* value = getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool SetEnvironmentVariable(const std::string& name, const std::string& value) {
  // A value holding a NUL byte is refused, since c_str() would cut it short there.
  if (!IsEnvironmentName(name) || value.find('\0') != std::string::npos) return false;
  return setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool UnsetEnvironmentVariable(const std::string& name) {
  return IsEnvironmentName(name) && unsetenv(name.c_str()) == 0;
}

}  // namespace velva::os
