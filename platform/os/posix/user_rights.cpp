#include "platform/os/user_rights.h"

#include <unistd.h>

namespace velva::os {

bool EffectiveUserIsRoot() { return geteuid() == 0; }

}  // namespace velva::os
