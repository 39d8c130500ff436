// Hands a "mailto:" link to the desktop's mail program: through xdg-open on
// Linux, ShellExecuteW on Windows (win32/mail_opener_win32.cpp).
#pragma once

#include <string>

namespace velva::game {

// Linux: starts "xdg-open LINK" (found in PATH) as an argument vector, so no
// shell sees the link, and does not wait for it. Returns false when xdg-open
// is not found or no process could be started. Windows: false when the shell
// finds no program for the link. Whether a mail program answers is not
// checked.
bool OpenMailLink(const std::string& link);

}  // namespace velva::game
