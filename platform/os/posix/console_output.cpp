#include "platform/os/console_output.h"

namespace velva::os {

// A program here always has the streams its starter gave it: nothing to do.
bool ConnectToParentConsole() { return false; }

}  // namespace velva::os
