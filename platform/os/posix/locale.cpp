/*
 * Returns the first non-empty of LC_ALL, LC_MESSAGES and LANG, else "".
 */
#include "platform/os/locale.h"

#include "platform/os/environment.h"

namespace velva::os {

std::string UserLocaleName() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = EnvironmentText(name);
    if (!value.empty()) return value;
  }
  return "";
}

}  // namespace velva::os
