// The file extension of a shortcut on this system (".lnk" on Windows,
// ".desktop" elsewhere), as the platform writes them.
#pragma once

#include "platform/os/shortcuts.h"

namespace velva::uninstaller {

inline const char* const kLinkExtension = os::ShortcutExtension();

}  // namespace velva::uninstaller
