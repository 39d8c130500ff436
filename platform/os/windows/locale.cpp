#include "platform/os/locale.h"

#include "platform/os/windows/windows_api.h"

#include "platform/os/environment.h"
#include "platform/os/windows/wide_text.h"

namespace velva::os {

std::string UserLocaleName() {
  // The variables still win where they are set (a Unix-like shell, a test).
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = EnvironmentText(name);
    if (!value.empty()) return value;
  }
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return "";
  // "de-DE" as the rest of the programs spell it: "de_DE".
  std::string locale = Utf8(name);
  for (char& c : locale)
    if (c == '-') c = '_';
  return locale;
}

}  // namespace velva::os
