/*
 * Passes the link unchanged to os::OpenLink and returns its result.
 */
#include "game/crash/mail_opener.h"

#include "platform/os/link_opener.h"

namespace velva::game {

bool OpenMailLink(const std::string& link) { return os::OpenLink(link); }

}  // namespace velva::game
