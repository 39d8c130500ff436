/*
 * Checks environment names and reads a variable as text, an unset one as empty.
 */
#include "platform/os/environment.h"

namespace velva::os {

bool IsEnvironmentName(const std::string& name) {
  return !name.empty() && name.find('=') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string EnvironmentText(const std::string& name) {
  return EnvironmentVariable(name).value_or("");
}

}  // namespace velva::os
