// Hands a "mailto:" link to the desktop's mail program through xdg-open.
#pragma once

#include <string>

namespace velva::game {

// Starts "xdg-open LINK" (found in PATH) as an argument vector, so no shell
// sees the link, and does not wait for it. Returns false when xdg-open is not
// found or no process could be started; whether a mail program answers is not
// checked.
bool OpenMailLink(const std::string& link);

}  // namespace velva::game
