// Hands a "mailto:" link to the desktop's mail program (platform/os/link_opener.h).
#pragma once

#include <string>

namespace velva::game {

// Starts the desktop's handler for the link and does not wait for it. False
// when the link is no mail or web link, or no handler could be started.
// Whether a mail program answers is not checked.
bool OpenMailLink(const std::string& link);

}  // namespace velva::game
