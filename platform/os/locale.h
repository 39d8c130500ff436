// The user's language as the system states it, for the programs that pick a
// language of their own (the installer's language list).
#pragma once

#include <string>

namespace velva::os {

// The user's locale name for messages, e.g. "de_DE.UTF-8", "fr", "C": the
// first non-empty of LC_ALL, LC_MESSAGES and LANG. "" when none is set.
std::string UserLocaleName();

}  // namespace velva::os
